<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>questc</name>
    <message>
        <source>not a regular file</source>
        <translation>это не обычный файл</translation>
    </message>
    <message>
        <source>empty file name</source>
        <translation>пустое имя файла</translation>
    </message>
    <message>
        <source>it is closed</source>
        <translation>он закрыт</translation>
    </message>
    <message>
        <source>%1: cannot write to standard output: %2
</source>
        <translation>%1: не удаётся писать в стандартный вывод: %2
</translation>
    </message>
    <message>
        <source>Usage: questc COMMAND [OPTIONS] FILE...

Tools for authors of the quest that the program carries.

Commands:
  check FILE...         report every problem of quest files, like a compiler
  encode FILE [-o OUT]  write the resource form that the build embeds
  play FILE             play a quest in the terminal, one answer per input line
  pack QUEST -o PROGRAM
                        write a copy of the game that carries QUEST

A quest file is UTF-8 XML, Windows-1251 XML or the Base64 resource form;
questc recognises which and says so. A file larger than 16 MiB is refused.
&apos;--&apos; ends the options: every argument after it is a file name.

Run &apos;questc COMMAND --help&apos; for the details of a command.
Exit status: 0 on success, 1 when a quest has errors or a command fails,
2 on bad usage.
</source>
        <translation>Использование: questc КОМАНДА [ПАРАМЕТРЫ] ФАЙЛ...

Инструменты для авторов квеста, который несёт программа.

Команды:
  check ФАЙЛ...         сообщить обо всех проблемах в файлах квестов, как компилятор
  encode ФАЙЛ [-o КУДА] записать ресурс в том виде, в каком его встраивает сборка
  play ФАЙЛ             сыграть квест в терминале, по одному ответу в строке
  pack КВЕСТ -o ПРОГРАММА
                        записать копию игры, которая несёт КВЕСТ

Файл квеста — это XML в UTF-8, XML в Windows-1251 или ресурс в Base64;
questc распознаёт, что именно, и сообщает об этом. Файл больше 16 МиБ
не принимается. &apos;--&apos; завершает параметры: всё после него — имена файлов.

Подробнее о команде: &apos;questc КОМАНДА --help&apos;.
Код выхода: 0 при успехе, 1, если в квесте есть ошибки или команда
не удалась, 2 при неверном вызове.
</translation>
    </message>
    <message>
        <source>Usage: questc check FILE...

Reads each quest file, says in which form it was read, and reports every
problem as
  FILE:LINE:COLUMN: error|warning|note: text
followed by a one-line summary. Lines and columns count from 1; for the
Base64 resource form they are positions in the decoded document. At most
100 problems of a file are shown, the earliest; a closing line says how
many more there are, and the summary counts them all.

Exit status: 0 when no file has errors, 1 when one has or cannot be read,
2 on bad usage.
</source>
        <translation>Использование: questc check ФАЙЛ...

Читает каждый файл квеста, говорит, в каком виде он прочитан, и сообщает
о каждой проблеме в виде
  ФАЙЛ:СТРОКА:СТОЛБЕЦ: error|warning|note: текст
(error — ошибка, warning — предупреждение, note — замечание), а в конце
пишет итог одной строкой. Строки и столбцы считаются с 1; для ресурса
в Base64 это места в раскодированном документе. Показываются не больше
100 первых сообщений файла; последняя строка говорит, сколько ещё осталось,
а итог считает все.

Код выхода: 0, если ни в одном файле нет ошибок, 1, если есть или файл
не читается, 2 при неверном вызове.
</translation>
    </message>
    <message>
        <source>Usage: questc encode FILE [-o OUT]

Writes the quest in the form the program carries: the document in
Windows-1251, in Base64, in lines of 76 characters joined by CR LF, with
no line end after the last. A quest with errors is not encoded; its errors
go to standard error.

Options:
  -o, --output OUT  write to OUT instead of standard output
</source>
        <translation>Использование: questc encode ФАЙЛ [-o КУДА]

Записывает квест в том виде, в каком его несёт программа: документ
в Windows-1251, в Base64, строками по 76 знаков через CR LF, без конца
строки после последней. Квест с ошибками не кодируется; его ошибки
пишутся в стандартный поток ошибок.

Параметры:
  -o, --output КУДА  писать в файл КУДА, а не в стандартный вывод
</translation>
    </message>
    <message>
        <source>Usage: questc play FILE

Plays the quest through the program&apos;s own quest reader and prints the
transcript as the chat window writes it: the date and time, &quot;: &quot;, then
the character&apos;s message, the echo &quot;Vemo - ANSWER&quot; of each answer, or
the reply. Reads one answer per line from standard input; an empty line
is skipped, as the window cannot send an empty text. Ends at the end of
the quest or of the input.
</source>
        <translation>Использование: questc play ФАЙЛ

Играет квест через собственный читатель квеста программы и печатает
переписку так, как её пишет окно чата: дата и время, &quot;: &quot;, затем
сообщение персонажа, эхо &quot;Vemo - ОТВЕТ&quot; каждого ответа или реплика.
Читает по одному ответу в строке из стандартного ввода; пустая строка
пропускается, так как окно не может отправить пустой текст. Заканчивает
в конце квеста или ввода.
</translation>
    </message>
    <message>
        <source>questc: %1
Try &apos;questc --help&apos;.
</source>
        <translation>questc: %1
См. &apos;questc --help&apos;.
</translation>
    </message>
    <message>
        <source>questc: %1 is larger than 16 MiB, too large for a quest
</source>
        <translation>questc: %1 больше 16 МиБ, слишком велик для квеста
</translation>
    </message>
    <message>
        <source>questc: cannot read %1: %2
</source>
        <translation>questc: не удаётся прочитать %1: %2
</translation>
    </message>
    <message>
        <source>questc: %1: %2
</source>
        <translation>questc: %1: %2
</translation>
    </message>
    <message>
        <source>questc: %1: %2 is a game without a packed quest: it plays the quest built into it, which only the game itself shows
</source>
        <translation>questc: %1: %2 — игра без упакованного квеста: она играет встроенный в неё квест, который показывает только сама игра
</translation>
    </message>
    <message>
        <source>%1: %2 left out
</source>
        <translation>%1: пропущено: %2
</translation>
    </message>
    <message numerus="yes">
        <source>%n more errors</source>
        <translation>
            <numerusform>ещё %n ошибка</numerusform>
            <numerusform>ещё %n ошибки</numerusform>
            <numerusform>ещё %n ошибок</numerusform>
        </translation>
    </message>
    <message>
        <source>questc: %1: %2 has %3; see &apos;questc check %2&apos;
</source>
        <translation>questc: %1: в %2 — %3; см. &apos;questc check %2&apos;
</translation>
    </message>
    <message numerus="yes">
        <source>%n errors</source>
        <translation>
            <numerusform>%n ошибка</numerusform>
            <numerusform>%n ошибки</numerusform>
            <numerusform>%n ошибок</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: unknown option &apos;%2&apos;</source>
        <translation>%1: неизвестный параметр &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1: no quest file given</source>
        <translation>%1: не указан файл квеста</translation>
    </message>
    <message>
        <source>%1: error: %2
</source>
        <translation>%1: error: %2
</translation>
    </message>
    <message>
        <source>%1: a game without a packed quest: it plays the quest built into it
</source>
        <translation>%1: игра без упакованного квеста: она играет встроенный в неё квест
</translation>
    </message>
    <message>
        <source>the quest packed into %1, %2</source>
        <translation>квест, упакованный в %1, %2</translation>
    </message>
    <message>
        <source> (positions are in the decoded document)</source>
        <translation> (места указаны в раскодированном документе)</translation>
    </message>
    <message>
        <source>%1: read as %2
</source>
        <translation>%1: прочитан как %2
</translation>
    </message>
    <message>
        <source>checked %1: %2, %3, %4
</source>
        <translation>проверено: %1; %2, %3, %4
</translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n файл</numerusform>
            <numerusform>%n файла</numerusform>
            <numerusform>%n файлов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n warnings</source>
        <translation>
            <numerusform>%n предупреждение</numerusform>
            <numerusform>%n предупреждения</numerusform>
            <numerusform>%n предупреждений</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n notes</source>
        <translation>
            <numerusform>%n замечание</numerusform>
            <numerusform>%n замечания</numerusform>
            <numerusform>%n замечаний</numerusform>
        </translation>
    </message>
    <message>
        <source>encode: %1 needs a file name</source>
        <translation>encode: после %1 нужно имя файла</translation>
    </message>
    <message>
        <source>encode: more than one output file</source>
        <translation>encode: указано больше одного выходного файла</translation>
    </message>
    <message>
        <source>encode: unknown option &apos;%1&apos;</source>
        <translation>encode: неизвестный параметр &apos;%1&apos;</translation>
    </message>
    <message>
        <source>encode: one quest file at a time</source>
        <translation>encode: только один файл квеста за раз</translation>
    </message>
    <message>
        <source>encode: no quest file given</source>
        <translation>encode: не указан файл квеста</translation>
    </message>
    <message>
        <source>encode: empty output file name</source>
        <translation>encode: пустое имя выходного файла</translation>
    </message>
    <message>
        <source>questc: cannot write %1: %2
</source>
        <translation>questc: не удаётся записать %1: %2
</translation>
    </message>
    <message>
        <source>play: one quest file at a time</source>
        <translation>play: только один файл квеста за раз</translation>
    </message>
    <message>
        <source>questc: play: cannot read standard input: %1
</source>
        <translation>questc: play: не удаётся прочитать стандартный ввод: %1
</translation>
    </message>
    <message>
        <source>questc: play: line %1 of standard input is longer than %2 characters, the longest answer the game takes; play stops there
</source>
        <translation>questc: play: строка %1 стандартного ввода длиннее %2 знаков — самого длинного ответа, который принимает игра; игра на этом останавливается
</translation>
    </message>
    <message>
        <source>questc: play: %1
</source>
        <translation>questc: play: %1
</translation>
    </message>
    <message>
        <source>%1: pack: the game is not installed beside the tool (%2); name it with --program PATH
</source>
        <translation>%1: pack: игра не установлена рядом с инструментом (%2); укажите её: --program ПУТЬ
</translation>
    </message>
    <message>
        <source>%1: pack: %2
</source>
        <translation>%1: pack: %2
</translation>
    </message>
    <message numerus="yes">
        <source>%n entries</source>
        <translation>
            <numerusform>%n шаг</numerusform>
            <numerusform>%n шага</numerusform>
            <numerusform>%n шагов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n байт</numerusform>
            <numerusform>%n байта</numerusform>
            <numerusform>%n байт</numerusform>
        </translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>не указана команда</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>неизвестная команда &apos;%1&apos;</translation>
    </message>
    <message>
        <source>questc: %1: iconv cannot convert %2; are glibc&apos;s code-page modules (gconv) installed?
</source>
        <translation>questc: %1: iconv не умеет преобразовывать %2; установлены ли модули кодовых страниц glibc (gconv)?
</translation>
    </message>
    <message>
        <source>questc: %1
</source>
        <translation>questc: %1
</translation>
    </message>
    <message>
        <source>questc: out of memory
</source>
        <translation>questc: не хватает памяти
</translation>
    </message>
    <message>
        <source>character U+%1 %2 has no Windows-1251 form</source>
        <translation>знака U+%1 %2 нет в Windows-1251</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (%2) at position %3</source>
        <translation>&quot;%1&quot; (%2) на месте %3</translation>
    </message>
    <message>
        <source>element %1 in the answers of entry %2 is not an &quot;answer&quot; and is ignored</source>
        <translation>элемент %1 среди ответов шага %2 — не &quot;answer&quot;, и он не учитывается</translation>
    </message>
    <message>
        <source>entry %1 accepts no answer, so the player can never leave it</source>
        <translation>шаг %1 не принимает ни одного ответа, и игрок никогда с него не уйдёт</translation>
    </message>
    <message>
        <source>answer %1 of entry %2 has no &quot;value&quot; attribute</source>
        <translation>у ответа %1 шага %2 нет атрибута &quot;value&quot;</translation>
    </message>
    <message>
        <source>answer %1 of entry %2 is empty; only an input of blanks matches it</source>
        <translation>ответ %1 шага %2 пуст; ему подходит только ввод из одних пробелов</translation>
    </message>
    <message>
        <source>answer %1 of entry %2 is written with &quot;ё&quot;; a player who types %3 is not accepted: list %3 as well if it should be</source>
        <translation>ответ %1 шага %2 написан с &quot;ё&quot;; игрок, который наберёт %3, не будет принят: добавьте и %3, если он должен подходить</translation>
    </message>
    <message>
        <source>answer %1 of entry %2 is listed twice</source>
        <translation>ответ %1 шага %2 указан дважды</translation>
    </message>
    <message>
        <source>first listed here as %1</source>
        <translation>впервые указан здесь как %1</translation>
    </message>
    <message>
        <source>answer %1 makes no difference: entry %2 accepts any answer</source>
        <translation>ответ %1 ничего не меняет: шаг %2 принимает любой ответ</translation>
    </message>
    <message>
        <source>the answers of the last entry are never examined: the quest ends with its message</source>
        <translation>ответы последнего шага никогда не проверяются: квест кончается его сообщением</translation>
    </message>
    <message>
        <source>the quest has no entries: no &quot;quest&quot; element below the root</source>
        <translation>в квесте нет шагов: под корнем нет ни одного элемента &quot;quest&quot;</translation>
    </message>
    <message>
        <source>entry %1 has no &quot;question&quot; element</source>
        <translation>у шага %1 нет элемента &quot;question&quot;</translation>
    </message>
    <message>
        <source>entry %1 has an empty message</source>
        <translation>у шага %1 пустое сообщение</translation>
    </message>
    <message>
        <source>entry %1 has a second &quot;question&quot; element, which is never shown</source>
        <translation>у шага %1 второй элемент &quot;question&quot;, он никогда не показывается</translation>
    </message>
    <message>
        <source>entry %1 has no &quot;answers&quot; element</source>
        <translation>у шага %1 нет элемента &quot;answers&quot;</translation>
    </message>
    <message>
        <source>entry %1 has a second &quot;answers&quot; element, which is never examined</source>
        <translation>у шага %1 второй элемент &quot;answers&quot;, он никогда не проверяется</translation>
    </message>
    <message>
        <source>the value of attribute %1 opened here has no closing quote: write %2 at its end</source>
        <translation>у значения атрибута %1, открытого здесь, нет закрывающей кавычки: поставьте %2 в его конце</translation>
    </message>
    <message>
        <source>a &quot;&amp;&quot; in XML begins a reference such as &quot;&amp;amp;&quot;; to write the character &quot;&amp;&quot; itself, write &quot;&amp;amp;&quot;</source>
        <translation>в XML знак &quot;&amp;&quot; начинает ссылку вроде &quot;&amp;amp;&quot;; чтобы написать сам знак &quot;&amp;&quot;, пишите &quot;&amp;amp;&quot;</translation>
    </message>
    <message>
        <source>the closing tag &lt;/%1&gt; does not match &lt;%2&gt;, opened on line %3: both must have the same name</source>
        <translation>закрывающий тег &lt;/%1&gt; не подходит к &lt;%2&gt;, открытому в строке %3: у обоих должно быть одно и то же имя</translation>
    </message>
    <message>
        <source>read this far: </source>
        <translation>прочитано до сих пор: </translation>
    </message>
    <message>
        <source>pack: %1 given twice</source>
        <translation>pack: %1 указан дважды</translation>
    </message>
    <message>
        <source>pack: %1 needs a file name</source>
        <translation>pack: после %1 нужно имя файла</translation>
    </message>
    <message>
        <source>pack: unknown option &apos;%1&apos;</source>
        <translation>pack: неизвестный параметр &apos;%1&apos;</translation>
    </message>
    <message>
        <source>pack: one quest file at a time</source>
        <translation>pack: только один файл квеста за раз</translation>
    </message>
    <message>
        <source>pack: no quest file given</source>
        <translation>pack: не указан файл квеста</translation>
    </message>
    <message>
        <source>pack: no output program given (-o PROGRAM)</source>
        <translation>pack: не указана выходная программа (-o ПРОГРАММА)</translation>
    </message>
    <message>
        <source>pack: empty file name</source>
        <translation>pack: пустое имя файла</translation>
    </message>
    <message>
        <source>cannot read the program %1: %2</source>
        <translation>не удаётся прочитать программу %1: %2</translation>
    </message>
    <message>
        <source>%1 is the quest %2 itself (the same file); the game would take its place and the quest would be lost: name another output</source>
        <translation>%1 — это сам квест %2 (тот же файл); игра заняла бы его место, и квест пропал бы: укажите другой выходной файл</translation>
    </message>
    <message>
        <source>%1 is the program %2 itself (the same file); name another output</source>
        <translation>%1 — это сама программа %2 (тот же файл); укажите другой выходной файл</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>не удаётся записать %1: %2</translation>
    </message>
    <message>
        <source>with a byte-order mark</source>
        <translation>с меткой порядка байтов</translation>
    </message>
    <message>
        <source>without a byte-order mark</source>
        <translation>без метки порядка байтов</translation>
    </message>
    <message>
        <source>a NUL byte (0x00), which no quest text may hold</source>
        <translation>байт NUL (0x00), которого не может быть в тексте квеста</translation>
    </message>
    <message>
        <source>byte %1, for which Windows-1251 has no character</source>
        <translation>байт %1, для которого в Windows-1251 нет знака</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>the file is %1; questc reads a quest in UTF-8 or Windows-1251 or in the Base64 resource form: save it as UTF-8</source>
        <translation>файл — %1; questc читает квест в UTF-8, в Windows-1251 или ресурс в Base64: сохраните его в UTF-8</translation>
    </message>
    <message>
        <source>the source</source>
        <translation>исходный файл</translation>
    </message>
    <message>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <source>the UTF-8 source</source>
        <translation>исходный файл в UTF-8</translation>
    </message>
    <message>
        <source>the Base64 text decodes to %1, but the resource form holds Windows-1251: run &apos;questc encode&apos; on %2 instead</source>
        <translation>текст Base64 раскодируется в %1, а ресурс должен быть в Windows-1251: вместо этого выполните &apos;questc encode&apos; для файла: %2</translation>
    </message>
    <message>
        <source>UTF-8 XML</source>
        <translation>XML в UTF-8</translation>
    </message>
    <message>
        <source>Windows-1251 XML</source>
        <translation>XML в Windows-1251</translation>
    </message>
    <message>
        <source>the Base64 resource form</source>
        <translation>ресурс в Base64</translation>
    </message>
    <message>
        <source>UTF-16 little-endian text</source>
        <translation>текст в UTF-16 (little-endian)</translation>
    </message>
    <message>
        <source>UTF-16 big-endian text</source>
        <translation>текст в UTF-16 (big-endian)</translation>
    </message>
    <message>
        <source>UTF-32 text</source>
        <translation>текст в UTF-32</translation>
    </message>
    <message>
        <source>byte %1 is not valid UTF-8</source>
        <translation>байт %1 — это неправильный UTF-8</translation>
    </message>
    <message>
        <source>byte %1 begins a UTF-8 sequence that is cut short</source>
        <translation>байт %1 начинает обрезанную последовательность UTF-8</translation>
    </message>
    <message>
        <source>bytes %1 begin a UTF-8 sequence that is cut short</source>
        <translation>байты %1 начинают обрезанную последовательность UTF-8</translation>
    </message>
    <message>
        <source>bytes %1 are an overlong form of %2, which UTF-8 does not allow</source>
        <translation>байты %1 — избыточно длинная запись %2, которую UTF-8 не допускает</translation>
    </message>
    <message>
        <source>bytes %1 encode the surrogate %2, which UTF-8 does not allow</source>
        <translation>байты %1 кодируют суррогат %2, который UTF-8 не допускает</translation>
    </message>
    <message>
        <source>bytes %1 lie beyond Unicode</source>
        <translation>байты %1 лежат за пределами Юникода</translation>
    </message>
    <message>
        <source>answer %1 of entry %2 mixes Latin and Cyrillic letters in the word %3: %4 %5; no player can type it on one keyboard layout</source>
        <translation>в ответе %1 шага %2 слово %3 смешивает латинские и русские буквы: %4 %5; ни один игрок не наберёт его на одной раскладке</translation>
    </message>
    <message>
        <source>Latin letter</source>
        <translation>латинская буква</translation>
    </message>
    <message>
        <source>Latin letters</source>
        <translation>латинские буквы</translation>
    </message>
    <message>
        <source>Cyrillic letter</source>
        <translation>русская буква</translation>
    </message>
    <message>
        <source>Cyrillic letters</source>
        <translation>русские буквы</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Это папка</translation>
    </message>
    <message>
        <source>Broken pipe</source>
        <translation>Обрыв канала</translation>
    </message>
    <message>
        <source>for the players: %1 is not signed, so Windows may say &quot;Windows protected your PC&quot; and offer only &quot;Don&apos;t run&quot;; they click &quot;More info&quot; (&quot;Подробнее&quot;), then &quot;Run anyway&quot; (&quot;Выполнить в любом случае&quot;), and may check the file with their antivirus first
</source>
        <translation>для игроков: %1 не подписан, поэтому Windows может сказать «Система Windows защитила ваш компьютер» и предложить только «Не выполнять»; пусть нажмут «Подробнее» (More info), затем «Выполнить в любом случае» (Run anyway), а перед этим, если хотят, проверят файл антивирусом
</translation>
    </message>
    <message>
        <source>Press any key to close this window.
</source>
        <translation>Нажмите любую клавишу, чтобы закрыть это окно.
</translation>
    </message>
    <message>
        <source>This is the organisers&apos; tool of Osric Vantle. It works in a command prompt:
to check a quest, drop its file on this program, or open a command prompt
in this folder (in Explorer: type cmd in the address bar, then Enter) and type
  %1 check quest.xml    to check the quest
  %1 play quest.xml     to play it here, one answer a line
  %1 pack quest.xml -o game.exe
                        to make game.exe, the game with the quest
README.txt beside the program tells more.
</source>
        <translation>Это инструмент организатора Osric Vantle. Он работает в командной строке:
чтобы проверить квест, перетащите его файл на эту программу или откройте
командную строку в этой папке (в Проводнике: наберите cmd в адресной строке
и нажмите Enter) и введите
  %1 check квест.xml    чтобы проверить квест
  %1 play квест.xml     чтобы сыграть его здесь, по одному ответу в строке
  %1 pack квест.xml -o игра.exe
                        чтобы сделать игра.exe — игру с этим квестом
Подробнее — в README.txt рядом с программой.
</translation>
    </message>
    <message numerus="yes">
        <source>%n more warnings</source>
        <translation>
            <numerusform>ещё %n предупреждение</numerusform>
            <numerusform>ещё %n предупреждения</numerusform>
            <numerusform>ещё %n предупреждений</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more notes</source>
        <translation>
            <numerusform>ещё %n замечание</numerusform>
            <numerusform>ещё %n замечания</numerusform>
            <numerusform>ещё %n замечаний</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %2 left out; only the first %n problems of a file are shown
</source>
        <translation>
            <numerusform>%1: пропущено: %2; показываются только первые %n сообщение файла
</numerusform>
            <numerusform>%1: пропущено: %2; показываются только первые %n сообщения файла
</numerusform>
            <numerusform>%1: пропущено: %2; показываются только первые %n сообщений файла
</numerusform>
        </translation>
    </message>
    <message>
        <source>a tab</source>
        <translation>табуляция</translation>
    </message>
    <message>
        <source>a line break</source>
        <translation>перевод строки</translation>
    </message>
    <message>
        <source>a no-break space</source>
        <translation>неразрывный пробел</translation>
    </message>
    <message>
        <source>a soft hyphen</source>
        <translation>мягкий перенос</translation>
    </message>
    <message>
        <source>an en dash</source>
        <translation>короткое тире</translation>
    </message>
    <message>
        <source>an em dash</source>
        <translation>длинное тире</translation>
    </message>
    <message>
        <source>an ellipsis</source>
        <translation>многоточие</translation>
    </message>
    <message>
        <source>a typographic quotation mark</source>
        <translation>типографская кавычка</translation>
    </message>
    <message>
        <source>a typographic apostrophe</source>
        <translation>типографский апостроф</translation>
    </message>
    <message>
        <source>%1 (%2) at position %3</source>
        <translation>%1 (%2) на месте %3</translation>
    </message>
    <message>
        <source>spaces in a row at position %1</source>
        <translation>несколько пробелов подряд на месте %1</translation>
    </message>
    <message>
        <source>the digit 0 among Cyrillic letters (%1) at position %2</source>
        <translation>цифра 0 среди русских букв (%1) на месте %2</translation>
    </message>
    <message>
        <source>answer %1 of entry %2 holds what players do not type: %3; a player who types %4 is not accepted</source>
        <translation>в ответе %1 шага %2 есть то, чего игроки не набирают: %3; игрок, который наберёт %4, не будет принят</translation>
    </message>
    <message>
        <source>answer %1 of entry %2 has letters that are not Russian in the word %3: %4; the Russian keyboard layout has no key for them</source>
        <translation>в ответе %1 шага %2 в слове %3 есть нерусские буквы: %4; на русской раскладке клавиатуры таких букв нет</translation>
    </message>
    <message>
        <source>not a program (no ELF header)</source>
        <translation>это не программа (нет заголовка ELF)</translation>
    </message>
    <message>
        <source>an ELF file for another kind of machine</source>
        <translation>файл ELF для другой архитектуры</translation>
    </message>
    <message>
        <source>an ELF file without the section headers of a program</source>
        <translation>файл ELF без заголовков секций, которые есть у программы</translation>
    </message>
    <message>
        <source>the ELF image is cut short (its headers point past the end of the file)</source>
        <translation>образ ELF обрезан (его заголовки указывают за конец файла)</translation>
    </message>
    <message>
        <source>an ELF file without section names</source>
        <translation>файл ELF без имён секций</translation>
    </message>
    <message>
        <source>its %1 section is too small</source>
        <translation>секция %1 слишком мала</translation>
    </message>
    <message>
        <source>not an Osric Vantle program (it has no %1 section)</source>
        <translation>это не программа Osric Vantle (в ней нет секции %1)</translation>
    </message>
    <message>
        <source>its section headers and its loaded image disagree about where the %1 mark is; the program file is damaged</source>
        <translation>заголовки секций и загружаемый образ расходятся в том, где стоит метка %1; файл программы повреждён</translation>
    </message>
    <message>
        <source>its %1 section does not hold the pack mark; the program file is damaged</source>
        <translation>в секции %1 нет метки упаковки; файл программы повреждён</translation>
    </message>
    <message>
        <source>not a program (no ELF or PE header)</source>
        <translation>это не программа (нет заголовка ELF или PE)</translation>
    </message>
    <message>
        <source>a packed quest must hold 1 to %1 bytes</source>
        <translation>упакованный квест должен занимать от 1 до %1 байт</translation>
    </message>
    <message>
        <source>the quest packed into this program is damaged (%1); ask the organiser for a new copy (organisers: pack the quest into it again)</source>
        <translation>квест, упакованный в эту программу, повреждён (%1); попросите у организатора новую копию (организаторам: упакуйте квест в неё заново)</translation>
    </message>
    <message>
        <source>its mark is altered</source>
        <translation>его метка изменена</translation>
    </message>
    <message>
        <source>its mark gives a length of %1 bytes</source>
        <translation>его метка указывает длину в байтах: %1</translation>
    </message>
    <message>
        <source>cut short: %1 of its %2 bytes are there</source>
        <translation>он обрезан: есть %1 байт из %2</translation>
    </message>
    <message>
        <source>%1 bytes follow it</source>
        <translation>за ним лишние байты: %1</translation>
    </message>
    <message>
        <source>its SHA-256 does not match</source>
        <translation>его SHA-256 не совпадает</translation>
    </message>
    <message>
        <source>not a program (an MZ file without a PE header)</source>
        <translation>это не программа (файл MZ без заголовка PE)</translation>
    </message>
    <message>
        <source>a Windows program for another kind of machine</source>
        <translation>программа Windows для другой архитектуры</translation>
    </message>
    <message>
        <source>a PE file without the optional header of a program</source>
        <translation>файл PE без дополнительного заголовка (optional header), который есть у программы</translation>
    </message>
    <message>
        <source>the %1 image is cut short (its headers point past the end of the file)</source>
        <translation>образ %1 обрезан (его заголовки указывают за конец файла)</translation>
    </message>
    <message>
        <source>questc: %1: the quest packed into %2 is sealed: only playing it shows what it holds
</source>
        <translation>questc: %1: квест, упакованный в %2, запечатан: что в нём, показывает только игра
</translation>
    </message>
    <message>
        <source>%1: read as the sealed quest packed into %1
</source>
        <translation>%1: прочитан как запечатанный квест, упакованный в %1
</translation>
    </message>
    <message>
        <source>%1: %2
</source>
        <translation>%1: %2
</translation>
    </message>
    <message>
        <source>%1: pack: %2: cannot seal it: %3
</source>
        <translation>%1: pack: %2: запечатать нельзя: %3
</translation>
    </message>
    <message>
        <source>%1: warning: %2
</source>
        <translation>%1: warning: %2
</translation>
    </message>
    <message>
        <source>%1: note: %2
</source>
        <translation>%1: note: %2
</translation>
    </message>
    <message>
        <source>%1: note: sealed: each guess costs %2 s on one core here
</source>
        <translation>%1: note: запечатан: каждая попытка стоит здесь %2 с на одном ядре
</translation>
    </message>
    <message>
        <source>the empty answer</source>
        <translation>пустой ответ</translation>
    </message>
    <message>
        <source>%1 numbers</source>
        <translation>%1 чисел</translation>
    </message>
    <message>
        <source>about %1 strings of its letters</source>
        <translation>около %1 строк из его знаков</translation>
    </message>
    <message>
        <source>one dictionary word, about 10^5 to 10^6 words</source>
        <translation>одно слово из словаря, около 10^5–10^6 слов</translation>
    </message>
    <message>
        <source>a phrase of dictionary words, about %1</source>
        <translation>фразу из слов словаря, около %1</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>секунды</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>минуты</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>часы</translation>
    </message>
    <message>
        <source>days</source>
        <translation>дни</translation>
    </message>
    <message>
        <source>years</source>
        <translation>годы</translation>
    </message>
    <message>
        <source>more than a century</source>
        <translation>больше века</translation>
    </message>
    <message>
        <source>entry %1 accepts any answer: the message after it is as open as the entry itself</source>
        <translation>шаг %1 принимает любой ответ: сообщение после него открыто так же, как сам шаг</translation>
    </message>
    <message>
        <source>answer &quot;%1&quot; of entry %2 is found by trying %3: %4</source>
        <translation>ответ &quot;%1&quot; шага %2 находится перебором (%3): %4</translation>
    </message>
    <message>
        <source>sealed: %1 entries; without the answers only the structure, the checksum and the first message can be checked</source>
        <translation>запечатан: шагов: %1; без ответов можно проверить только устройство, контрольную сумму и первое сообщение</translation>
    </message>
    <message>
        <source>limits: Argon2id with %1 passes over %2 MiB, %3 s a guess here</source>
        <translation>пределы: Argon2id, проходов: %1, память: %2 МиБ; здесь %3 с на попытку</translation>
    </message>
    <message>
        <source>entries that accept any answer: %1</source>
        <translation>шагов, принимающих любой ответ: %1</translation>
    </message>
    <message>
        <source>entries that accept no answer, where the game stops: %1</source>
        <translation>шагов без ответов, на которых игра останавливается: %1</translation>
    </message>
    <message>
        <source>first message: %1</source>
        <translation>первое сообщение: %1</translation>
    </message>
    <message>
        <source>the cryptography library cannot start</source>
        <translation>библиотека шифрования не запускается</translation>
    </message>
    <message>
        <source>the sealed quest is damaged (%1)</source>
        <translation>запечатанный квест повреждён (%1)</translation>
    </message>
    <message>
        <source>cut short in %1</source>
        <translation>обрезан в месте: %1</translation>
    </message>
    <message>
        <source>a sealed quest needs at least one entry</source>
        <translation>в запечатанном квесте нужен хотя бы один шаг</translation>
    </message>
    <message>
        <source>entry %1 accepts %2 answers, a sealed entry at most %3</source>
        <translation>шаг %1 принимает ответов: %2, а запечатанный шаг — не больше %3</translation>
    </message>
    <message>
        <source>not enough memory to check the answer (%1 MiB needed)</source>
        <translation>не хватает памяти, чтобы проверить ответ (нужно %1 МиБ)</translation>
    </message>
    <message>
        <source>cut short</source>
        <translation>он обрезан</translation>
    </message>
    <message>
        <source>its checksum does not match</source>
        <translation>не сходится контрольная сумма</translation>
    </message>
    <message>
        <source>a version this game does not read</source>
        <translation>версия, которую эта игра не читает</translation>
    </message>
    <message>
        <source>its header is altered</source>
        <translation>его заголовок изменён</translation>
    </message>
    <message>
        <source>entry %1 is altered</source>
        <translation>шаг %1 изменён</translation>
    </message>
    <message>
        <source>%1 bytes follow its entries</source>
        <translation>после шагов лишние байты: %1</translation>
    </message>
    <message>
        <source>the message of entry %1 does not open</source>
        <translation>сообщение шага %1 не открывается</translation>
    </message>
    <message>
        <source>the message of entry %1 is altered</source>
        <translation>сообщение шага %1 изменено</translation>
    </message>
    <message>
        <source>the key after entry %1 does not open</source>
        <translation>ключ после шага %1 не открывается</translation>
    </message>
    <message>
        <source>questc: %1 is a program larger than 96 MiB, too large for a game
</source>
        <translation>questc: %1 — программа больше 96 МиБ, слишком велика для игры
</translation>
    </message>
    <message>
        <source>%1: warning: this program needs Qt installed (it loads %2): players without Qt cannot start the game; pack the portable game, which runs without it
</source>
        <translation>%1: warning: этой программе нужен установленный Qt (она загружает %2): игроки без Qt не смогут запустить игру; упакуйте переносимую игру, которой Qt не нужен
</translation>
    </message>
    <message>
        <source>a game for Windows</source>
        <translation>игра для Windows</translation>
    </message>
    <message>
        <source>a game for Linux</source>
        <translation>игра для Linux</translation>
    </message>
    <message>
        <source>wrote %1: %2 with the quest %3 (%4, %5)
</source>
        <translation>записан файл %1: %2 с квестом %3 (%4, %5)
</translation>
    </message>
    <message>
        <source>%1 is a game for Linux, but %2 ends in .exe, the name of a Windows program: players on Windows could not start it; name the output without .exe, or pack the Windows game (--program PATH)</source>
        <translation>%1 — игра для Linux, а имя %2 оканчивается на .exe, как у программы для Windows: игроки на Windows не смогут её запустить; назовите файл без .exe или упакуйте игру для Windows (--program ПУТЬ)</translation>
    </message>
    <message>
        <source>%1 is a game for Windows, and Windows starts a program only by a name that ends in .exe; name the output %2</source>
        <translation>%1 — игра для Windows, а Windows запускает программу, только если её имя оканчивается на .exe; назовите файл %2</translation>
    </message>
    <message>
        <source>the program %1 is larger than 96 MiB, too large for a game</source>
        <translation>программа %1 больше 96 МиБ, слишком велика для игры</translation>
    </message>
    <message>
        <source>the game would be %1 bytes, larger than 96 MiB, the most a game may be</source>
        <translation>игра заняла бы %1 байт — больше 96 МиБ, предельного размера игры</translation>
    </message>
    <message>
        <source>Usage: %1 pack QUEST -o PROGRAM [--program PATH] [--seal]

Makes a copy of the game that carries QUEST in place of its own quest:
a program to hand out to the players, made without a compiler. QUEST is
checked as &apos;check&apos; does; a quest with errors is not packed and an
existing PROGRAM is left as it was. Packing an already packed program
replaces its quest. The copy keeps the file mode of the program it is
made from. A packed program whose quest is later cut short or altered
refuses to start. On success it prints what &apos;check&apos; finds (warnings and
notes), a warning when the program needs Qt installed, and one line
naming the program written, the system it is for, the number of
entries and the size of the packed quest. A game for Linux is never
written to a name that ends in .exe, nor a game for Windows to one
that does not.

Options:
  -o, --output PROGRAM  the program to write
  --program PATH        the game to copy (default: for a PROGRAM whose
                        name ends in .exe, the Windows game installed
                        beside this tool, %4 from its folder; else
                        the portable game, %2, which runs without Qt
                        installed; without it the game %3)
  --seal                seal the quest: no answer and no message after
                        the first can be read from PROGRAM without
                        playing; at most 8 answers an entry; prints
                        how many guesses find each entry&apos;s answer
</source>
        <translation>Использование: %1 pack КВЕСТ -o ПРОГРАММА [--program ПУТЬ] [--seal]

Делает копию игры, которая несёт КВЕСТ вместо своего квеста: программу
для игроков, сделанную без компилятора. КВЕСТ проверяется, как это делает
&apos;check&apos;; квест с ошибками не упаковывается, и существующая ПРОГРАММА
остаётся как была. Упаковка уже упакованной программы заменяет её квест.
Копия получает права доступа исходной программы. Упакованная программа,
чей квест потом обрезан или изменён, не запускается. При успехе печатает
то, что находит &apos;check&apos; (предупреждения и замечания), предупреждение,
если программе нужен установленный Qt, и одну строку с именем записанной
программы, системой, для которой она сделана, числом шагов и размером
упакованного квеста. Игра для Linux никогда не записывается под именем
на .exe, а игра для Windows — под именем без .exe.

Параметры:
  -o, --output ПРОГРАММА  программа, которую записать
  --program ПУТЬ          игра, которую копировать (по умолчанию: для
                          ПРОГРАММЫ с именем на .exe — игра для Windows,
                          установленная рядом с инструментом, %4 от его
                          папки; иначе переносимая игра %2, которой не
                          нужен установленный Qt; без неё — игра %3)
  --seal                  запечатать квест: ни один ответ и ни одно
                          сообщение после первого нельзя прочитать из
                          ПРОГРАММЫ, не играя; не больше 8 ответов на шаг;
                          печатает, за сколько попыток угадывается ответ
                          каждого шага
</translation>
    </message>
    <message>
        <source>it has %1 %2 sections, where a game has one; the program file is damaged</source>
        <translation>секций %2 в нём %1, а у игры такая секция одна; файл программы повреждён</translation>
    </message>
    <message>
        <source>the pack mark in its file is not the one it loaded</source>
        <translation>метка упаковки в её файле не та, что загружена в память</translation>
    </message>
    <message>
        <source>its pack mark lies on its own headers; the program file is damaged</source>
        <translation>её метка упаковки лежит на её же заголовках; файл программы повреждён</translation>
    </message>
    <message>
        <source>its section alignment (%1) is not a power of two; the program file is damaged</source>
        <translation>выравнивание секций (%1) не является степенью двойки; файл программы повреждён</translation>
    </message>
    <message>
        <source>its section headers do not lay out the image it loads; the program file is damaged</source>
        <translation>заголовки секций не складываются в загружаемый образ; файл программы повреждён</translation>
    </message>
</context>
</TS>
