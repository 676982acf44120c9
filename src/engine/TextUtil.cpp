#include "TextUtil.h"

#include <QLocale>

namespace {

constexpr bool isBlankOrControl(QChar ch) noexcept
{
    return ch.unicode() <= 32;
}

} // namespace

QString trimText(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

QString normalizedAnswer(QStringView text)
{
    return QLocale().toLower(trimText(text));
}

bool isWildcard(QStringView normalized)
{
    return normalized == u"$any";
}
