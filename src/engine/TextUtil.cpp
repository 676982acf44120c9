#include "TextUtil.h"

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
    // Unicode's default lower-casing, the same whatever the locale: Qt built
    // without ICU (the portable and Windows games) knows no other, and every
    // build must accept the same answers.
    return trimText(text).toLower();
}

bool isWildcard(QStringView normalized)
{
    return normalized == u"$any";
}
