#include "TextUtil.h"

namespace {

constexpr bool isTrimmed(QChar ch) noexcept
{
    return ch.unicode() <= 32;
}

} // namespace

QString trimText(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}
