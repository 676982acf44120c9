// What a screen reader gets from the window: the names and descriptions of
// its controls, read through QAccessible, and each new transcript line
// announced as text inserted into the transcript.
#include "Base64.h"
#include "QuestFixtures.h"
#include "CodePage.h"
#include "MainForm.h"
#include "QuestReader.h"
#include "WindowLook.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QFile>
#include <QTest>
#include <QTextBlock>

#include <memory>

using namespace Qt::StringLiterals;

// Qt sends accessibility events only while the platform's accessibility is
// on, which happens when an assistive tool asks for it; there is no public
// switch. The test throws that switch as the platform's bridge does, through
// Qt's exported private symbols: a Qt without them fails to link.
extern void *const qtPlatformIntegration __asm__("_ZN22QGuiApplicationPrivate20platform_integrationE");
// Binds a free function to the platform integration's accessibility accessor by its mangled symbol
// name; the object is passed as the first argument, which is how the Itanium C++ ABI passes
// `this`, and the result is the platform's accessibility object.
void *qtPlatformAccessibility(const void *integration) __asm__("_ZNK20QPlatformIntegration13accessibilityEv");
// Binds the setter the same way: the accessibility object comes first, the new state second.
void qtSetPlatformAccessibilityActive(void *accessibility, bool active) __asm__("_ZN22QPlatformAccessibility9setActiveEb");

namespace {

// Switches Qt's platform accessibility for the whole process, so it stays on until cleanup turns
// it off again after each test that listens.
void setAccessibilityActive(bool active)
{
    qtSetPlatformAccessibilityActive(qtPlatformAccessibility(qtPlatformIntegration), active);
}

// A change of text as an assistive tool hears of it.
struct TTextChange
{
    QAccessible::Event type;
    // Only compared by address in heardFrom, never dereferenced, so it may outlive the widget it
    // names.
    QObject *object;
    // The character offset in the object's text where the change begins.
    int position;
    QString text;
};

// One list shared by every test; the update handler appends to it, and init and cleanup empty it,
// so each test hears only its own events.
QList<TTextChange> &heard()
{
    static QList<TTextChange> changes;
    return changes;
}

// Installed as the update handler, it records the three kinds of text change and ignores every
// other event; each static cast relies on the event type matching its event class.
void listen(QAccessibleEvent *event)
{
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
        heard().append({event->type(), event->object(), inserted->changePosition(), inserted->textInserted()});
        break;
    }
    case QAccessible::TextRemoved: {
        const auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
        heard().append({event->type(), event->object(), removed->changePosition(), removed->textRemoved()});
        break;
    }
    case QAccessible::TextUpdated: {
        const auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
        // For an update only the new text is kept, not the text it replaced, so it is checked the
        // same way as an insertion.
        heard().append({event->type(), event->object(), updated->changePosition(), updated->textInserted()});
        break;
    }
    default:
        break;
    }
}

// Keeps only the changes sent for one object, in the order they arrived, so events from the input
// box or other controls do not count.
QList<TTextChange> heardFrom(const QObject *object)
{
    QList<TTextChange> changes;
    for (const TTextChange &change : std::as_const(heard())) {
        if (change.object == object)
            changes << change;
    }
    return changes;
}

// The text interface joins paragraphs with a line feed; inserted text arrives
// with the document's paragraph separator.
QString plain(QString text)
{
    // For example, "line one" U+2029 "line two" becomes "line one\nline two", which is how the
    // text interface returns the same text.
    return text.replace(QChar::ParagraphSeparator, u'\n');
}

QString accessibleText(QObject *object)
{
    // Reads the whole text from offset 0 to the character count; an object whose interface has no
    // text part gives an empty string.
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(object)->textInterface();
    return text ? text->text(0, text->characterCount()) : QString();
}

// Labels a node in the failure message: its object name, else its class name, else a phrase for a
// child part that has no object of its own.
QString objectLabel(const QAccessibleInterface *node)
{
    const QObject *object = node->object();
    if (!object)
        return u"a part of its parent"_s;
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlsCarryTheirNames_data();
    void controlsCarryTheirNames();
    void sendButtonNameBeginsWithItsCaption();
    void everyVisibleControlAScreenReaderReachesHasAName();

    void firstMessageIsAnnouncedAsInsertedText();
    void sentAnswerIsAnnouncedLineByLine_data();
    void sentAnswerIsAnnouncedLineByLine();

private:
    std::unique_ptr<TFormMain> makeForm() const;
    QWidget *control(const TFormMain &form, const QString &name) const;
};

void TestAccessibility::initTestCase()
{
    applyWindowLook();
}

void TestAccessibility::init()
{
    heard().clear();
}

void TestAccessibility::cleanup()
{
    QAccessible::installUpdateHandler(nullptr);
    setAccessibilityActive(false);
    heard().clear();
}

// Each test gets a fresh form on the three-entry fixture, destroyed when the returned pointer goes
// out of scope at the end of the test.
std::unique_ptr<TFormMain> TestAccessibility::makeForm() const
{
    return std::make_unique<TFormMain>(nullptr, questFrom(QFINDTESTDATA("data/three.xml")));
}

QWidget *TestAccessibility::control(const TFormMain &form, const QString &name) const
{
    // Searches every descendant by object name; null when there is none, which each caller checks.
    return form.findChild<QWidget *>(name);
}

void TestAccessibility::controlsCarryTheirNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("described");
    // Each row pairs an object name with its expected accessible name and says whether the control
    // must also carry a description.
    QTest::addRow("the transcript is called the transcript") << u"Memo1"_s << u"Transcript"_s << true;
    QTest::addRow("the input box asks for an answer") << u"Edit1"_s << u"Your answer"_s << true;
    QTest::addRow("the send button says what it sends") << u"BitBtn1"_s << u"OK, send answer"_s << true;
    QTest::addRow("the portrait says whose it is") << u"Image2"_s << u"Portrait of Osric Vantle"_s << true;
    QTest::addRow("the banner is named") << u"Image1"_s << u"Vantle banner"_s << true;
    QTest::addRow("the emblem is named") << u"Image3"_s << u"Vantle emblem"_s << true;
    QTest::addRow("the greeting is read as it is written") << u"Label1"_s << u"Ку от [731902].vIKSO "_s << true;
    QTest::addRow("the name plate is read as it is written") << u"StaticText1"_s << u"O. Vantle"_s << true;
    QTest::addRow("the rule under the header is a separator") << u"Shape1"_s << u"Separator"_s << false;
}

void TestAccessibility::controlsCarryTheirNames()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(bool, described);

    const auto form = makeForm();
    QWidget *widget = this->control(*form, control);
    QVERIFY(widget);
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(node);
    QCOMPARE(node->object(), widget);
    QCOMPARE(node->text(QAccessible::Name), name);
    const QString description = node->text(QAccessible::Description);
    QCOMPARE(!description.isEmpty(), described);
    // A description that only repeats the name tells the listener nothing more, so the two must
    // differ.
    QVERIFY2(description != name, qPrintable(description));
}

void TestAccessibility::sendButtonNameBeginsWithItsCaption()
{
    // Speech control users say what they see; the name must hold the caption.
    const auto form = makeForm();
    const QString name = QAccessible::queryAccessibleInterface(form->BitBtn1)->text(QAccessible::Name);
    QVERIFY(!form->BitBtn1->text().isEmpty());
    QVERIFY2(name.startsWith(form->BitBtn1->text()), qPrintable(name));
}

void TestAccessibility::everyVisibleControlAScreenReaderReachesHasAName()
{
    const auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    // Containers are passed through; what is in them is read. The scroll
    // area inside the transcript is Qt's own and read as part of it.
    QStringList unnamed;
    // A breadth-first walk of the accessible tree, starting at the form.
    QList<QAccessibleInterface *> pending{QAccessible::queryAccessibleInterface(form.get())};
    int visited = 0;
    while (!pending.isEmpty()) {
        QAccessibleInterface *node = pending.takeFirst();
        ++visited;
        // Skipping here also skips the children, because they are only queued further down.
        if (node->state().invisible)
            continue;
        // A client node with children is a container and needs no name of its own, but its
        // children are still queued; a client node with no children must be named.
        const bool container = node->role() == QAccessible::Client && node->childCount() > 0;
        if (!container && node->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << objectLabel(node);
        // The transcript itself is checked for a name above; only its inner children are left
        // unvisited.
        if (node->object() == form->Memo1)
            continue;
        for (int i = 0; i < node->childCount(); ++i) {
            if (QAccessibleInterface *child = node->child(i))
                pending << child;
        }
    }
    // Guards against a walk that reached almost nothing and would pass with an empty list of
    // unnamed controls.
    QVERIFY(visited > 10);
    QVERIFY2(unnamed.isEmpty(), qPrintable(u"no accessible name: "_s + unnamed.join(u", "_s)));
}

void TestAccessibility::firstMessageIsAnnouncedAsInsertedText()
{
    // The handler and accessibility are switched on before the form is built, so the text that the
    // constructor puts into the transcript is heard.
    QAccessible::installUpdateHandler(listen);
    setAccessibilityActive(true);
    QVERIFY2(QAccessible::isActive(), "accessibility could not be switched on");

    const auto form = makeForm();
    const QList<TTextChange> changes = heardFrom(form->Memo1);
    // The first message arrives as one insertion at offset 0 that holds the transcript's whole
    // text.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0].type, QAccessible::TextInserted);
    QCOMPARE(changes[0].position, 0);
    QCOMPARE(plain(changes[0].text), accessibleText(form->Memo1));
    // The line with the line end that follows it.
    QVERIFY2(plain(changes[0].text).endsWith(u"Osric Vantle - Первый вопрос: кто открывает ворота без рук?\n"_s),
             qPrintable(changes[0].text));
}

void TestAccessibility::sentAnswerIsAnnouncedLineByLine_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("reply");
    QTest::addRow("a wrong answer is followed by the wrong-answer line")
        << u"дверь"_s << u"> Неверный ответ!!!"_s;
    QTest::addRow("a right answer is followed by the next message")
        << u"ветер"_s << u"Osric Vantle - Второй вопрос: да или нет?"_s;
}

void TestAccessibility::sentAnswerIsAnnouncedLineByLine()
{
    QFETCH(QString, answer);
    QFETCH(QString, reply);

    QAccessible::installUpdateHandler(listen);
    setAccessibilityActive(true);
    QVERIFY(QAccessible::isActive());
    const auto form = makeForm();
    // The transcript's length before sending is where the first new line must begin; the
    // constructor's insertion is then dropped from heard().
    const int before = accessibleText(form->Memo1).size();
    heard().clear();

    form->Edit1->setText(answer);
    form->BitBtn1->click();

    // Each line is announced once, where it begins: after the line end of
    // the line before, with the line end that follows it.
    const QList<TTextChange> changes = heardFrom(form->Memo1);
    QCOMPARE(changes.size(), 2);
    const QTextDocument *document = form->Memo1->document();
    // Block 0 is the first message, block 1 the echo of the answer, block 2 the reply.
    const QString echo = document->findBlockByNumber(1).text();
    const QString answered = document->findBlockByNumber(2).text();
    QVERIFY2(echo.endsWith(u": Vemo - "_s + answer), qPrintable(echo));
    QVERIFY2(answered.endsWith(u": "_s + reply), qPrintable(answered));

    QCOMPARE(changes[0].type, QAccessible::TextInserted);
    QCOMPARE(changes[0].position, before);
    QCOMPARE(plain(changes[0].text), echo + u'\n');
    QCOMPARE(changes[1].type, QAccessible::TextInserted);
    // The reply begins right where the echo ends: if before is 60 and the echo with its line end
    // is 20 characters, the reply starts at 80; the paragraph separator counts as one character,
    // just like a line feed.
    QCOMPARE(changes[1].position, before + changes[0].text.size());
    QCOMPARE(plain(changes[1].text), answered + u'\n');

    // What was announced is what a screen reader finds at those places.
    const QString text = accessibleText(form->Memo1);
    // The text ends exactly where the second insertion ends, so nothing else was added
    // unannounced.
    QCOMPARE(text.size(), changes[1].position + changes[1].text.size());
    QCOMPARE(text.mid(changes[0].position), plain(changes[0].text + changes[1].text));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
