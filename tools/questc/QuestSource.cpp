#include "QuestSource.h"

#include "Base64.h"
#include "CodePage.h"

#include <QStringDecoder>

namespace {

bool isBase64Text(const QByteArray &bytes)
{
    bool sawAlphabet = false;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        const bool alphabet = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')
                              || (u >= '0' && u <= '9') || u == '+' || u == '/';
        if (alphabet)
            sawAlphabet = true;
        else if (u != '=' && u != ' ' && u != '\t' && u != '\r' && u != '\n')
            return false;
    }
    return sawAlphabet;
}

} // namespace

TQuestSource readQuestSource(const QByteArray &bytes)
{
    if (isBase64Text(bytes)) {
        const TCodePage codePage(kResourceCodePage);
        return {TSourceForm::Base64Resource, codePage.toUnicode(decodeBase64(bytes))};
    }

    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return {TSourceForm::Utf8Xml, text};

    const TCodePage codePage(kResourceCodePage);
    return {TSourceForm::Windows1251Xml, codePage.toUnicode(bytes)};
}

QString sourceFormName(TSourceForm form)
{
    switch (form) {
    case TSourceForm::Utf8Xml:
        return QStringLiteral("UTF-8 XML");
    case TSourceForm::Windows1251Xml:
        return QStringLiteral("Windows-1251 XML");
    case TSourceForm::Base64Resource:
        return QStringLiteral("the Base64 resource form");
    }
    return {};
}

QByteArray encodeQuestResource(const QString &documentText)
{
    const TCodePage codePage(kResourceCodePage);
    return encodeBase64Lines(codePage.fromUnicode(documentText), 76);
}
