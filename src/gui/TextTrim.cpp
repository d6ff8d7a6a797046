/*
 * Trims a QString by viewing its UTF-16 data, trimming the view and copying out the kept span.
 */
#include "gui/TextTrim.h"

#include "platform/Trim.h"

namespace zweifisch {

QString TrimControls(const QString& text) {
    const std::u16string_view whole(reinterpret_cast<const char16_t*>(text.constData()),
                                    static_cast<std::size_t>(text.size()));
    const std::u16string_view kept = TrimControls(whole);
    // The kept view lies inside whole, so the pointer difference is its start: "  ab\n" keeps 2
    // characters from offset 2.
    return text.mid(kept.data() - whole.data(), static_cast<qsizetype>(kept.size()));
}

} // namespace zweifisch
