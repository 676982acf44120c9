#pragma once

#include <QApplication>
#include <QLocale>
#include <QTranslator>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

// The application object: title, main window, and one exception event that
// every exception escaping an event handler reaches while the loop runs.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    using TExceptionEvent = std::function<void(QObject *sender, const std::exception &error)>;

    TApplication(int &argc, char **argv);
    ~TApplication() override;

    const QString &Title() const noexcept { return FTitle; }
    void SetTitle(const QString &title);

    // Installs Qt's own translations for the language of locale, replacing
    // any loaded before; false when there are none for it.
    bool LoadQtTranslations(const QLocale &locale);
    // The file those translations came from; empty when none are installed.
    QString QtTranslationsFile() const;

    void SetOnException(TExceptionEvent handler) { FOnException = std::move(handler); }

    // Creates the main window, owned by the application object; stays null
    // when its construction throws.
    template <typename TForm>
    TForm *CreateForm()
    {
        auto form = std::make_unique<TForm>();
        TForm *raw = form.get();
        FMainForm = std::move(form);
        return raw;
    }

    // The hidden window that owns the error box, so that the box never
    // disables the chat window.
    QWidget *ErrorBoxOwner() const noexcept { return FHandle.get(); }

    bool notify(QObject *receiver, QEvent *event) override;

    static TApplication *instance();

private:
    void HandleException(QObject *receiver, const std::exception &error);

    QString FTitle;
    TExceptionEvent FOnException;
    std::unique_ptr<QWidget> FHandle;
    std::unique_ptr<QWidget> FMainForm;
    std::unique_ptr<QTranslator> FQtTranslator;
};

// Where Qt's own translations are read from: the ones built into the
// program (":/translations") when it carries them, else Qt's folder.
QString qtTranslationsFolder();

// The text of any exception: our own carry a QString, others UTF-8.
QString exceptionMessage(const std::exception &error);
