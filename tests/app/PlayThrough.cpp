// Linked into a copy of the program (its own main and runner) that plays the
// quest it carries to the end: once the window is active it types one wrong
// answer, then the first accepted answer of each entry as the quest lists
// them, each followed by Enter. It checks that the last message has arrived
// and the input box is disabled, prints the transcript and closes the
// window, so the program ends as it ends for a user. On a failure it says
// why and exits with 1 at once. scripts/memcheck.sh runs it under valgrind.
#include "CodePage.h"
#include "MainForm.h"
#include "QuestError.h"
#include "QuestReader.h"
#include "TextUtil.h"
#include "XmlDocument.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

const QString kWrongAnswer = u"> Неверный ответ!!!"_s;

[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "playthrough: %s\n", why.toUtf8().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

struct TPlan
{
    QStringList answers;  // the first accepted answer of every entry but the last
    QString lastMessage;
};

// Read from the program's own resource, the way the reader reads it.
TPlan planOfTheQuest()
{
    QByteArray resource;
    try {
        resource = readQuestResource();
    } catch (const EQuestError &) {
        fail(u"the program carries no quest"_s);
    }
    TXmlDocument document;
    if (!LoadQuestDocument(document, decodeQuestText(TCodePage(kResourceCodePage).toUnicode(resource))))
        fail(u"the quest does not load: "_s + document.parseError().reason);
    const TXmlNodeList entries = document.getElementsByTagName(u"quest");
    if (entries.length() < 2)
        fail(u"the quest has fewer than two entries"_s);
    TPlan plan;
    for (qint32 i = 0; i + 1 < entries.length(); ++i) {
        const TXmlNode answers = entries.item(i).selectSingleNode(u"answers");
        plan.answers << answers.selectNodes(u"answer").item(0).attributes().getNamedItem(u"value").text();
    }
    plan.lastMessage = trimText(entries.item(entries.length() - 1).selectSingleNode(u"question").text());
    return plan;
}

// Key by key, as a keyboard would deliver the text, then Enter.
void send(QWidget *edit, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(edit, Qt::Key_Return);
}

void play(TFormMain &form)
{
    const TPlan plan = planOfTheQuest();
    send(form.Edit1, u"не знаю"_s);
    for (const QString &answer : plan.answers) {
        if (!form.Edit1->isEnabled() || !form.Edit1->hasFocus())
            fail(u"the input box cannot be typed into before \"%1\""_s.arg(answer));
        send(form.Edit1, answer);
    }

    const QString transcript = form.Memo1->toPlainText();
    std::printf("%s\n", transcript.toUtf8().constData());
    std::fflush(stdout);
    if (!transcript.endsWith(u'\n'))
        fail(u"the last line of the transcript has no line end"_s);
    const QStringList lines = transcript.chopped(1).split(u'\n');
    if (!lines.last().endsWith(u": "_s + plan.lastMessage))
        fail(u"the last line is not the last message"_s);
    if (lines.size() != 3 + 2 * plan.answers.size() || transcript.count(kWrongAnswer) != 1)
        fail(u"the transcript has %1 lines, not one message, a wrong answer and each answer with its reply"_s
                 .arg(lines.size()));
    if (form.Edit1->isEnabled() || form.BitBtn1->isEnabled())
        fail(u"the quest is over but the input box or the send button is enabled"_s);
    form.close();
}

void watch()
{
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *form = qobject_cast<TFormMain *>(widget);
            if (form && form->isVisible() && form->isActiveWindow()) {
                timer->stop();
                play(*form);
                return;
            }
        }
    });
    timer->start(20);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watch)
