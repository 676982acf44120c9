<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>TQuestModel</name>
    <message>
        <source>Insert entry %1</source>
        <translation>Вставить шаг %1</translation>
    </message>
    <message>
        <source>Duplicate entry %1</source>
        <translation>Повторить шаг %1</translation>
    </message>
    <message>
        <source>Delete entry %1</source>
        <translation>Удалить шаг %1</translation>
    </message>
    <message>
        <source>Move entry %1</source>
        <translation>Переставить шаг %1</translation>
    </message>
    <message>
        <source>Edit the message of entry %1</source>
        <translation>Изменить сообщение шага %1</translation>
    </message>
    <message>
        <source>Add an answer to entry %1</source>
        <translation>Добавить ответ в шаг %1</translation>
    </message>
    <message>
        <source>Edit answer %1 of entry %2</source>
        <translation>Изменить ответ %1 шага %2</translation>
    </message>
    <message>
        <source>Remove answer %1 of entry %2</source>
        <translation>Убрать ответ %1 шага %2</translation>
    </message>
    <message>
        <source>Move answer %1 of entry %2</source>
        <translation>Переставить ответ %1 шага %2</translation>
    </message>
    <message>
        <source>Accept any answer in entry %1</source>
        <translation>Принимать любой ответ в шаге %1</translation>
    </message>
    <message>
        <source>Accept only the listed answers in entry %1</source>
        <translation>Принимать в шаге %1 только перечисленные ответы</translation>
    </message>
</context>
<context>
    <name>TQuestText</name>
    <message>
        <source>The XML declaration names the encoding UTF-8, in which the studio saves.</source>
        <translation>В объявлении XML указана кодировка UTF-8, в которой сохраняет студия.</translation>
    </message>
    <message>
        <source>Entry %1 has no message (no &quot;question&quot; element); it is saved with an empty one.</source>
        <translation>У шага %1 нет сообщения (нет элемента «question»); он сохраняется с пустым сообщением.</translation>
    </message>
    <message>
        <source>Entry %1 has no &quot;answers&quot; element; it is saved with an empty list of answers.</source>
        <translation>У шага %1 нет элемента «answers»; он сохраняется с пустым списком ответов.</translation>
    </message>
    <message>
        <source>Answer %1 of entry %2 has no &quot;value&quot; attribute and is left out.</source>
        <translation>У ответа %1 шага %2 нет атрибута «value», он не сохраняется.</translation>
    </message>
    <message>
        <source>The file is in Windows-1251; the studio saves it in UTF-8, which the game reads the same.</source>
        <translation>Файл в кодировке Windows-1251; студия сохраняет его в UTF-8, игра читает его так же.</translation>
    </message>
    <message>
        <source>The file is in the Base64 resource form; the studio saves the quest as its source, in UTF-8.</source>
        <translation>Файл в ресурсной форме Base64; студия сохраняет квест как исходный текст в UTF-8.</translation>
    </message>
    <message>
        <source>Comments inside the quest are not kept (those before and after it are).</source>
        <translation>Комментарии внутри квеста не сохраняются (до и после него — сохраняются).</translation>
    </message>
    <message>
        <source>CDATA sections are saved as ordinary text.</source>
        <translation>Разделы CDATA сохраняются как обычный текст.</translation>
    </message>
    <message>
        <source>The file mixes line ends; all are saved as %1.</source>
        <translation>В файле разные концы строк; все сохраняются как %1.</translation>
    </message>
    <message>
        <source>Parts of the file that the game never reads (other elements, attributes, text between them) are not kept.</source>
        <translation>Части файла, которые игра никогда не читает (другие элементы, атрибуты, текст между ними), не сохраняются.</translation>
    </message>
    <message>
        <source>The layout (indentation, blank lines, spaces inside tags, how characters are written) is saved in the studio&apos;s own form; the game plays the quest the same.</source>
        <translation>Оформление (отступы, пустые строки, пробелы внутри тегов, запись символов) сохраняется в виде, принятом в студии; игра проходит квест так же.</translation>
    </message>
    <message>
        <source>This game has no packed quest: it plays the quest built into it, which only the game itself shows.</source>
        <translation>В этой игре нет упакованного квеста: она играет встроенный квест, который показывает только сама игра.</translation>
    </message>
    <message>
        <source>This is the quest packed into a game; the studio saves it as a quest source, and the game is not changed.</source>
        <translation>Это квест, упакованный в игру; студия сохранит его как исходный файл квеста, а игра не изменится.</translation>
    </message>
</context>
<context>
    <name>TStudioWindow</name>
    <message>
        <source>Entries</source>
        <translation>Шаги</translation>
    </message>
    <message>
        <source>The quest&apos;s entries in order: number, first line of the message, accepted answers</source>
        <translation>Шаги квеста по порядку: номер, первая строка сообщения, принятые ответы</translation>
    </message>
    <message>
        <source>&amp;Message</source>
        <translation>&amp;Сообщение</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Сообщение</translation>
    </message>
    <message>
        <source>Accepted &amp;answers</source>
        <translation>Принятые &amp;ответы</translation>
    </message>
    <message>
        <source>Accepted answers</source>
        <translation>Принятые ответы</translation>
    </message>
    <message>
        <source>A&amp;dd</source>
        <translation>&amp;Добавить</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Убрать</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>В&amp;верх</translation>
    </message>
    <message>
        <source>Do&amp;wn</source>
        <translation>В&amp;низ</translation>
    </message>
    <message>
        <source>Accept an&amp;y answer ($ANY)</source>
        <translation>Принимать &amp;любой ответ ($ANY)</translation>
    </message>
    <message>
        <source>Accept any answer</source>
        <translation>Принимать любой ответ</translation>
    </message>
    <message>
        <source>&amp;Try an answer</source>
        <translation>&amp;Проверить ответ</translation>
    </message>
    <message>
        <source>Try an answer</source>
        <translation>Проверить ответ</translation>
    </message>
    <message>
        <source>Type what a player would type</source>
        <translation>Наберите то, что напишет игрок</translation>
    </message>
    <message>
        <source>Whether the answer is accepted</source>
        <translation>Принимается ли ответ</translation>
    </message>
    <message>
        <source>This file is not a well-formed quest, so it is shown as text. Mend it where the findings below say, then choose Edit ▸ Read the text as entries.</source>
        <translation>Этот файл — не правильно оформленный квест, поэтому он показан как текст. Исправьте его там, где указывают замечания ниже, затем выберите «Правка ▸ Прочитать текст как шаги».</translation>
    </message>
    <message>
        <source>Quest text</source>
        <translation>Текст квеста</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Замечания</translation>
    </message>
    <message>
        <source>What check finds in the quest; choose one to go to its place</source>
        <translation>Что находит проверка в квесте; выберите замечание, чтобы перейти к его месту</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Новый</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;Открыть…</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Недавние</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <source>Save &amp;As…</source>
        <translation>Сохранить &amp;как…</translation>
    </message>
    <message>
        <source>Game for &amp;Linux…</source>
        <translation>Игра для &amp;Linux…</translation>
    </message>
    <message>
        <source>Game for &amp;Windows…</source>
        <translation>Игра для &amp;Windows…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить</translation>
    </message>
    <message>
        <source>&amp;Insert Entry</source>
        <translation>&amp;Вставить шаг</translation>
    </message>
    <message>
        <source>D&amp;uplicate Entry</source>
        <translation>Повторить &amp;шаг</translation>
    </message>
    <message>
        <source>&amp;Delete Entry</source>
        <translation>&amp;Удалить шаг</translation>
    </message>
    <message>
        <source>Move Entry U&amp;p</source>
        <translation>Шаг в&amp;верх</translation>
    </message>
    <message>
        <source>Move Entry Do&amp;wn</source>
        <translation>Шаг в&amp;низ</translation>
    </message>
    <message>
        <source>Add &amp;Answer</source>
        <translation>Добавить &amp;ответ</translation>
    </message>
    <message>
        <source>Read the &amp;Text as Entries</source>
        <translation>Прочитать &amp;текст как шаги</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Игра</translation>
    </message>
    <message>
        <source>Play from the &amp;First Entry</source>
        <translation>Играть с &amp;первого шага</translation>
    </message>
    <message>
        <source>Play from the &amp;Selected Entry</source>
        <translation>Играть с &amp;выбранного шага</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>&amp;How to Make a Game</source>
        <translation>&amp;Как сделать игру</translation>
    </message>
    <message>
        <source>Open a Quest or a Game</source>
        <translation>Открыть квест или игру</translation>
    </message>
    <message>
        <source>Quests (*.xml);;Games (*.exe osricvantle*);;All files (*)</source>
        <translation>Квесты (*.xml);;Игры (*.exe osricvantle*);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Cannot Open</source>
        <translation>Не удаётся открыть</translation>
    </message>
    <message>
        <source>Opened the quest packed into %1</source>
        <translation>Открыт квест, упакованный в %1</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>Открыт %1</translation>
    </message>
    <message>
        <source>Not Yet</source>
        <translation>Пока нет</translation>
    </message>
    <message>
        <source>The text does not load yet: see the findings.</source>
        <translation>Текст пока не читается: см. замечания.</translation>
    </message>
    <message>
        <source>Saving Changes the File</source>
        <translation>Сохранение изменит файл</translation>
    </message>
    <message>
        <source>Saving writes the quest in the studio&apos;s own form:

• %1

The file as it was is kept as %2.</source>
        <translation>При сохранении квест записывается в виде, принятом в студии:

• %1

Файл в прежнем виде сохраняется как %2.</translation>
    </message>
    <message>
        <source>Cannot Save</source>
        <translation>Не удаётся сохранить</translation>
    </message>
    <message>
        <source>Cannot read %1 to keep it: %2</source>
        <translation>Не удаётся прочитать %1, чтобы сохранить его копию: %2</translation>
    </message>
    <message>
        <source>Cannot keep the old file as %1: %2</source>
        <translation>Не удаётся сохранить прежний файл как %1: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Не удаётся записать %1: %2</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>Сохранён %1</translation>
    </message>
    <message>
        <source>Save the Quest</source>
        <translation>Сохранить квест</translation>
    </message>
    <message>
        <source>quest.xml</source>
        <translation>квест.xml</translation>
    </message>
    <message>
        <source>Quests (*.xml)</source>
        <translation>Квесты (*.xml)</translation>
    </message>
    <message>
        <source>Unsaved Changes</source>
        <translation>Несохранённые изменения</translation>
    </message>
    <message>
        <source>The quest has changes that are not saved. Save them?</source>
        <translation>В квесте есть несохранённые изменения. Сохранить их?</translation>
    </message>
    <message>
        <source>New quest</source>
        <translation>Новый квест</translation>
    </message>
    <message>
        <source>%1[*] — Osric Vantle Studio</source>
        <translation>%1[*] — Студия Osric Vantle</translation>
    </message>
    <message>
        <source>any answer</source>
        <translation>любой ответ</translation>
    </message>
    <message>
        <source>(no message)</source>
        <translation>(нет сообщения)</translation>
    </message>
    <message>
        <source>(no answers)</source>
        <translation>(нет ответов)</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>строка %1</translation>
    </message>
    <message>
        <source>entry %1</source>
        <translation>шаг %1</translation>
    </message>
    <message>
        <source>No findings: the quest is ready to play and to pack.</source>
        <translation>Замечаний нет: квест готов к игре и упаковке.</translation>
    </message>
    <message>
        <source>Accepted: this entry accepts any answer.</source>
        <translation>Принят: этот шаг принимает любой ответ.</translation>
    </message>
    <message>
        <source>Accepted: it matches the answer &quot;%1&quot;.</source>
        <translation>Принят: совпадает с ответом «%1».</translation>
    </message>
    <message>
        <source>Not accepted: the player would read &quot;&gt; Неверный ответ!!!&quot;.</source>
        <translation>Не принят: игрок увидит «&gt; Неверный ответ!!!».</translation>
    </message>
    <message>
        <source>Cannot Play</source>
        <translation>Не удаётся начать игру</translation>
    </message>
    <message>
        <source>The text does not load as a quest yet: see the findings.</source>
        <translation>Текст пока не читается как квест: см. замечания.</translation>
    </message>
    <message>
        <source>Cannot Make the Game</source>
        <translation>Не удаётся сделать игру</translation>
    </message>
    <message>
        <source>The quest has errors (see the findings); a game cannot be made of it until they are mended.</source>
        <translation>В квесте есть ошибки (см. замечания); игру из него нельзя сделать, пока они не исправлены.</translation>
    </message>
    <message>
        <source>Game for Windows</source>
        <translation>Игра для Windows</translation>
    </message>
    <message>
        <source>Game for Linux</source>
        <translation>Игра для Linux</translation>
    </message>
    <message>
        <source>Windows programs (*.exe)</source>
        <translation>Программы Windows (*.exe)</translation>
    </message>
    <message>
        <source>The Game Was Not Made</source>
        <translation>Игра не сделана</translation>
    </message>
    <message>
        <source>Save the file, then double-click %1 (Windows may ask first: More info, Run anyway).</source>
        <translation>Сохраните файл и запустите %1 двойным щелчком (Windows может сначала спросить: «Подробнее», «Выполнить в любом случае»).</translation>
    </message>
    <message>
        <source>Save the file, then in a terminal in its folder type: chmod +x %1 &amp;&amp; ./%1</source>
        <translation>Сохраните файл, затем в терминале в его папке наберите: chmod +x %1 &amp;&amp; ./%1</translation>
    </message>
    <message>
        <source>The Game Is Made</source>
        <translation>Игра сделана</translation>
    </message>
    <message>
        <source>%1

Size: %2 bytes.

The one line to give to the players:
%3</source>
        <translation>%1

Размер: %2 байт.

Строка, которую нужно передать игрокам:
%3</translation>
    </message>
    <message>
        <source>Recover Unsaved Work</source>
        <translation>Восстановить несохранённую работу</translation>
    </message>
    <message>
        <source>The studio was closed with unsaved changes to %1. Open the copy it kept?</source>
        <translation>Студия закрылась с несохранёнными изменениями в %1. Открыть сохранённую ею копию?</translation>
    </message>
    <message>
        <source>a new quest</source>
        <translation>новом квесте</translation>
    </message>
    <message>
        <source>How to make a game</source>
        <translation>Как сделать игру</translation>
    </message>
    <message>
        <source>How to Make a Game</source>
        <translation>Как сделать игру</translation>
    </message>
    <message>
        <source>:/studio/help/how-to-make-a-game.en.html</source>
        <translation>:/studio/help/how-to-make-a-game.ru.html</translation>
    </message>
    <message>
        <source>S&amp;eal the Answers</source>
        <translation>&amp;Запечатать ответы</translation>
    </message>
    <message>
        <source>Games made are sealed: the answers and the messages after the first cannot be read from the file, and packing takes a few seconds</source>
        <translation>Игры делаются запечатанными: ответы и сообщения после первого нельзя прочитать из файла, а упаковка занимает несколько секунд</translation>
    </message>
    <message>
        <source>Go to the E&amp;ntries</source>
        <translation>Перейти к ша&amp;гам</translation>
    </message>
    <message>
        <source>Go to the &amp;Findings</source>
        <translation>Перейти к &amp;замечаниям</translation>
    </message>
    <message>
        <source>Sealing the answers and packing the game…</source>
        <translation>Ответы запечатываются, игра упаковывается…</translation>
    </message>
    <message>
        <source>Packing the game…</source>
        <translation>Игра упаковывается…</translation>
    </message>
    <message>
        <source>Making the Game</source>
        <translation>Игра делается</translation>
    </message>
    <message>
        <source>Making the game</source>
        <translation>Игра делается</translation>
    </message>
</context>
</TS>
