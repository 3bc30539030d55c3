/*
 * Draws a caption part by part when its text lines up words with runs of blanks. CaptionParts cuts
 * the text at each run of two or more blanks. CaptionColumns holds a start for each part and draws
 * each part there. CaptionLabel and CaptionCheckBox fall back to their Qt base class whenever no
 * starts are set; otherwise their size hint and painting go through the parts. CaptionPartStarts
 * reports the same starts in the control's own coordinates. Frame paints a classic etched frame
 * whose top line breaks around its title.
 */
#include "ui/captions.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <qdrawutil.h>

namespace vbc {

namespace {

constexpr int kTitleLeft = 8;    // where a frame's caption starts, from the frame's left
constexpr int kTitlePadding = 2; // the break in the top line either side of the caption

// Callers reach this only when starts is non-empty, as constLast needs. For starts {0, 80} and
// parts "Chart", "(Display ...)", the width is 80 plus the advance of "(Display ...)" plus 1. When
// there are fewer parts than starts, value() yields an empty part, so the width is the last start
// plus 1.
int PartsWidth(const CaptionColumns& columns, const QString& text, const QFontMetrics& metrics)
{
    const QStringList parts = CaptionParts(text);
    return columns.starts().constLast() +
           metrics.horizontalAdvance(parts.value(columns.starts().size() - 1)) + 1;
}

} // namespace

// For "Chart      (Display ...)", the two blanks after "Chart" close the first part; start then
// moves past the whole run. The single blanks inside "(Display ...)" never match the pair test, so
// they stay in the second part. An empty caption, or one made only of blanks, gives no parts.
QStringList CaptionParts(const QString& caption)
{
    // Parts are split at each run of two blanks or more; one blank belongs to the text.
    QStringList parts;
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        // trimmed() also drops a lone blank at either end of a part; a part left empty, such as
        // before a leading run of blanks, is dropped.
        const QString part = caption.sliced(start, end - start).trimmed();
        if (!part.isEmpty())
            parts << part;
    };
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u' ' || caption[i + 1] != u' ')
            continue;
        take(i);
        // This leaves i on the first character after the run, which is not a blank, so the loop's
        // ++i skips nothing that could start a new run.
        while (i < caption.size() && caption[i] == u' ')
            ++i;
        start = i;
    }
    take(caption.size());
    return parts;
}

// Only the two caption controls report starts; any other widget gives an empty list. Each start is
// shifted by where that control's text begins: the contents rect for a label, the text left of the
// box for a check box.
QList<int> CaptionPartStarts(const QWidget& control)
{
    QList<int> starts;
    int left = 0;
    if (const auto* label = dynamic_cast<const CaptionLabel*>(&control)) {
        starts = label->columns().starts();
        left = label->contentsRect().left();
    } else if (const auto* box = dynamic_cast<const CaptionCheckBox*>(&control)) {
        starts = box->columns().starts();
        left = box->textLeft();
    }
    for (int& start : starts)
        start += left;
    return starts;
}

void CaptionColumns::draw(QWidget& control, QPainter& painter, const QRect& textRect, const QString& text,
                          QPalette::ColorRole role) const
{
    const QStringList parts = CaptionParts(text);
    // Drawing stops at whichever runs out first, parts or starts, so parts beyond the last start
    // are not drawn. Each part keeps the text rect's top, bottom and right and only moves its left
    // edge.
    for (int i = 0; i < parts.size() && i < m_starts.size(); ++i) {
        QRect place = textRect;
        place.setLeft(textRect.left() + m_starts[i]);
        control.style()->drawItemText(&painter, place, Qt::AlignLeft | Qt::AlignVCenter, control.palette(),
                                      control.isEnabled(), parts[i], role);
    }
}

QSize CaptionLabel::sizeHint() const
{
    if (!m_columns.inParts())
        return QLabel::sizeHint();
    const QMargins margins = contentsMargins();
    // Only the width comes from the parts; the height stays what QLabel asks for the whole text.
    return QSize(PartsWidth(m_columns, text(), fontMetrics()) + margins.left() + margins.right(),
                 QLabel::sizeHint().height());
}

void CaptionLabel::paintEvent(QPaintEvent* event)
{
    if (!m_columns.inParts()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    m_columns.draw(*this, painter, contentsRect(), text(), foregroundRole());
}

int CaptionCheckBox::textLeft() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style's contents rect for the check box places the text after the indicator and its
    // spacing, so starts can be measured from here.
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).left();
}

QSize CaptionCheckBox::sizeHint() const
{
    if (!m_columns.inParts())
        return QCheckBox::sizeHint();
    QStyleOptionButton option;
    initStyleOption(&option);
    const QFontMetrics metrics = fontMetrics();
    // The style grows this text size by the indicator and its spacing, as it would for a plain
    // caption of that width.
    const QSize text(PartsWidth(m_columns, this->text(), metrics), metrics.height());
    return style()->sizeFromContents(QStyle::CT_CheckBox, &option, text, this);
}

void CaptionCheckBox::paintEvent(QPaintEvent* event)
{
    if (!m_columns.inParts()) {
        QCheckBox::paintEvent(event);
        return;
    }
    // The box, and its focus mark, as the style draws them for no caption; then the parts.
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // With the text cleared, the style draws the indicator and the focus mark but no caption; the
    // caption itself is kept so it can be drawn in parts.
    option.text.clear();
    style()->drawControl(QStyle::CE_CheckBox, &option, &painter, this);
    // This is the same contents rect that textLeft() measures, so the parts land where
    // CaptionPartStarts reports them.
    const QRect textRect = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    m_columns.draw(*this, painter, textRect, caption, QPalette::WindowText);
}

void Frame::paintEvent(QPaintEvent*)
{
    // An etched line, as a classic frame is drawn: styles that draw their own frame set it below its
    // caption instead.
    QPainter painter(this);
    const QString caption = title();
    const QFontMetrics metrics = fontMetrics();
    QRect frame = rect();
    QRect titleRect;
    if (!caption.isEmpty()) {
        // The top line runs through the middle of the caption's height rather than along the
        // widget's top edge.
        frame.setTop(metrics.height() / 2 - 1);
        // The gap starts 8 pixels in and is as wide as the caption plus 1 plus 2 pixels of padding
        // on each side; for a caption 40 pixels wide, that makes it 45 pixels wide.
        titleRect = QRect(kTitleLeft, 0, metrics.horizontalAdvance(caption) + 1 + 2 * kTitlePadding,
                          metrics.height());
        // Clipping out the title rect is what breaks the etched line under the caption.
        painter.setClipRegion(QRegion(rect()) - QRegion(titleRect));
    }
    qDrawShadeRect(&painter, frame, palette(), true, 1, 0);
    if (caption.isEmpty())
        return;
    // Clipping is turned off again here; with it still on, the caption, which lies inside the
    // clipped-out rect, would not show.
    painter.setClipping(false);
    // Removing the padding again puts the text inside the gap, with 2 pixels of clear line on
    // either side.
    style()->drawItemText(&painter, titleRect.adjusted(kTitlePadding, 0, -kTitlePadding, 0),
                          Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), caption,
                          QPalette::WindowText);
}

} // namespace vbc
