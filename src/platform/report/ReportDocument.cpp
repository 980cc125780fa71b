#include "platform/report/ReportDocument.h"
#include "platform/report/ReportTexts.h"
#include "platform/report/DocumentData.h"
#include "platform/file/LetturaFile.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>

namespace report {

// ---- DocumentData ---------------------------------------------------------

double DocumentData::pageWidth() const
{
    QSizeF s = tpl.pageSize.size(QPageSize::Millimeter);
    if (orientation == QPageLayout::Landscape)
        s.transpose();
    return s.width() * 100.0;
}

double DocumentData::pageHeight() const
{
    QSizeF s = tpl.pageSize.size(QPageSize::Millimeter);
    if (orientation == QPageLayout::Landscape)
        s.transpose();
    return s.height() * 100.0;
}

QFont DocumentData::font(const FontSpec& spec) const
{
    return fontEntryFor(spec).font;
}

const DocumentData::FontEntry& DocumentData::fontEntry(const FontSpec& spec) const
{
    if (const FontEntry* known = fontsBySpec.value(&spec))
        return *known;
    const FontEntry& entry = fontEntryFor(spec);
    fontsBySpec.insert(&spec, &entry);
    return entry;
}

const DocumentData::FontEntry& DocumentData::fontEntryFor(const FontSpec& spec) const
{
    const FontSpec f = spec.inherit(tpl.font);
    const QString key = f.family + QLatin1Char('\n') + QString::number(f.size, 'g', 17) + QLatin1Char('\n')
        + QString::number(f.bold > 0) + QString::number(f.italic > 0) + QString::number(f.underline > 0);
    const auto found = fonts.constFind(key);
    if (found != fonts.constEnd())
        return *found.value();
    QFont font(f.family);
    // points to 1/100 mm: one point is 25.4/72 mm
    font.setPixelSize(std::max(1, int(std::lround(f.size * 2540.0 / 72.0))));
    font.setBold(f.bold > 0);
    font.setItalic(f.italic > 0);
    font.setUnderline(f.underline > 0);
    font.setKerning(false);
    // no ligatures: the text of a PDF must read back as typed ("ff", "fi")
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    auto entry =
        std::make_shared<const FontEntry>(FontEntry{font, metrics, metrics.horizontalAdvance(QLatin1Char(' '))});
    fonts.insert(key, entry);
    return *entry;
}

QString DocumentData::expandPath(const QString& path) const
{
    QString out = path;
    for (auto it = folders.constBegin(); it != folders.constEnd(); ++it)
        out.replace(QStringLiteral("${%1}").arg(it.key()), it.value() + QLatin1Char('/'));
    return out.isEmpty() ? out : QDir::cleanPath(out);
}

QString DocumentData::itemText(const Item& item, const EvalScope& scope, const EvalEnv& e) const
{
    if (item.type == Item::Text)
        return item.text;
    return formatValue(item.value.evaluate(scope, e), item.format, e.format);
}

namespace {

int textFlags(const Item& item)
{
    int flags = int(item.align);
    if (item.wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

// The characters of a one-line text measured at first (see paintBand).
constexpr qsizetype LongestMeasuredLine = 4096;

double itemWidth(const Item& item, double contentWidth)
{
    if (item.w >= 0)
        return item.w * 100.0;
    return std::max(0.0, contentWidth - item.x * 100.0);
}

} // namespace

// A wrapped text laid out line by line in `width`, as it is drawn: one
// layout, or several one under the other where a word is longer than a
// line (see layOut).
struct TextLines {
    std::vector<std::unique_ptr<QTextLayout>> parts;
    double height = 0;

    // Every line in order, its position from the text's top.
    template <typename F> void forEachLine(F f) const
    {
        for (const auto& part : parts)
            for (int i = 0; i < part->lineCount(); ++i)
                f(part->lineAt(i));
    }
};

// A band's growing texts as made for one print of it (none for an item
// that does not grow, is hidden or shows no text), where they put its
// items, and their lines.
struct LaidBand {
    const Band* band = nullptr;
    std::vector<std::optional<QString>> texts;
    DocumentData::Growth growth;
    std::vector<std::shared_ptr<const TextLines>> lines;   // by item
};

namespace {

// A word of more characters than this may be longer than its line.
constexpr int LongWord = 1000;

void layOutPart(TextLines& l, const QString& text, const QFont& font, double width, Qt::Alignment align,
                QTextOption::WrapMode mode)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option(align & Qt::AlignHorizontal_Mask);
    option.setWrapMode(mode);
    layout->setTextOption(option);
    layout->beginLayout();
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, l.height));
        l.height += line.height();
    }
    layout->endLayout();
    l.parts.push_back(std::move(layout));
}

// Wrapped at word boundaries, a word longer than its line is cut anywhere.
// Qt looks for the end of such a word again at each of its lines, which
// takes a time that grows with the square of the word: a word of 250,000
// characters takes half a minute in a narrow box. Such a word is laid out
// on its own, cut anywhere, which gives the same lines in a time that grows
// with its length: the text before it ends its line where the word begins,
// the word's whole lines follow, and its last line goes on with the text
// after it. A text without such words is one layout, as ever.
TextLines layOut(const QString& text, const QFont& font, double width, Qt::Alignment align)
{
    TextLines l;
    QString t = text;
    t.remove(QLatin1Char('\r'));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFontMetricsF metrics(font);
    // wider than the line, measured a piece at a time (a piece has no
    // kerning nor shaping across its ends) and no further than the line
    const auto widerThanLine = [&](qsizetype from, qsizetype to) {
        double sum = 0;
        for (qsizetype at = from; at < to; at += LongWord) {
            sum += metrics.horizontalAdvance(t.mid(at, std::min<qsizetype>(LongWord, to - at)));
            if (sum > width)
                return true;
        }
        return false;
    };
    qsizetype from = 0;   // the start of what is not laid out yet
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, t);
    qsizetype word = 0;
    for (qsizetype next = finder.toNextBoundary(); next >= 0; next = finder.toNextBoundary()) {
        qsizetype end = next;
        while (end > word && t[end - 1].isSpace())
            --end;
        if (word >= from && end - word > LongWord && widerThanLine(word, end)) {
            if (word > from) {
                // the text before ends its line where the word begins
                qsizetype cut = word;
                if (t[cut - 1] == QChar::LineSeparator)
                    --cut;
                layOutPart(l, t.mid(from, cut - from), font, width, align, QTextOption::WrapAtWordBoundaryOrAnywhere);
            }
            TextLines probe;
            layOutPart(probe, t.mid(word, end - word), font, width, align, QTextOption::WrapAnywhere);
            const QTextLayout& cutWord = *probe.parts.front();
            const qsizetype lastLine = word + cutWord.lineAt(cutWord.lineCount() - 1).textStart();
            if (lastLine > word)
                layOutPart(l, t.mid(word, lastLine - word), font, width, align, QTextOption::WrapAnywhere);
            from = lastLine;
        }
        word = next;
    }
    if (from < t.size() || l.parts.empty())
        layOutPart(l, from == 0 ? t : t.mid(from), font, width, align, QTextOption::WrapAtWordBoundaryOrAnywhere);
    return l;
}

bool isText(const Item& item) { return item.type == Item::Text || item.type == Item::Field; }
bool grows(const Item& item) { return item.grow && isText(item); }

// Whether `cut`, the part of `text` that fits a box, leaves out a figure or
// a piece of one: a digit in what is cut off. `kept` is how the box cut it,
// as QFontMetricsF::elidedText was asked: ElideRight keeps the beginning,
// ElideLeft the end. A name or a note cut shows it is cut; a number cut
// reads as another number.
bool cutsFigure(const QString& text, const QString& cut, Qt::TextElideMode kept)
{
    const QChar ellipsis(0x2026);
    const bool endKept = kept == Qt::ElideLeft;
    qsizetype shown = cut.size();
    if (shown > 0 && (endKept ? cut.startsWith(ellipsis) : cut.endsWith(ellipsis)))
        --shown;
    shown = std::min(shown, text.size());
    const QStringView lost = endKept ? QStringView(text).first(text.size() - shown) : QStringView(text).sliced(shown);
    return std::any_of(lost.begin(), lost.end(), [](QChar c) { return c.isDigit(); });
}

// The font of `fe` made smaller until `text`, `advance` wide in it, fits a
// box of `box` on one line, a blank of the font to spare: boxes side by side
// often touch, and two figures filling them would read as one.
QFont fittingFont(const DocumentData::FontEntry& fe, const QString& text, double advance, double box)
{
    const QFont& font = fe.font;
    const double width = box > 2 * fe.blank ? box - fe.blank : box;
    QFont smaller = font;
    int size = std::max(1, int(std::floor(font.pixelSize() * width / advance)));
    for (;;) {
        smaller.setPixelSize(size);
        if (size == 1 || QFontMetricsF(smaller).horizontalAdvance(text) <= width)
            return smaller;
        --size;
    }
}

// A text that is one figure ("1.234,50", "-0,123456789", "12,5 %"): it is
// never broken over lines, which would print it as two numbers.
bool isFigure(const QString& text)
{
    static const QRegularExpression figure(QStringLiteral("^\\s*[-+\\x{2212}]?\\d[\\d.,]*\\s*%?\\s*$"));
    return figure.match(text).hasMatch();
}

// The text of a growing item as it shows; none for an item that does not
// grow, is hidden or shows no text.
std::optional<QString> grownText(const DocumentData& d, const Item& item, const EvalScope& scope, const EvalEnv& e)
{
    if (!grows(item))
        return std::nullopt;
    if (!item.visible.isEmpty() && !isTrue(item.visible.evaluate(scope, e)))
        return std::nullopt;
    QString text = d.itemText(item, scope, e);
    if (text.isEmpty() || isFigure(text))
        return std::nullopt;
    return text;
}

// Every growing text of the band, counted as it is made (see countCharacters).
std::vector<std::optional<QString>> grownTexts(const DocumentData& d, const Band& band, const EvalScope& scope,
                                               const EvalEnv& e, qint64* laidOut)
{
    std::vector<std::optional<QString>> texts(band.items.size());
    qint64 inBand = 0;
    for (size_t i = 0; i < band.items.size(); ++i) {
        texts[i] = grownText(d, band.items[i], scope, e);
        if (!texts[i] || !laidOut)
            continue;
        inBand += texts[i]->size();
        *laidOut += texts[i]->size();
        if (inBand > MaxBandCharacters)
            throw ReportError(code::TooManyBandCharacters, QStringLiteral("%1: una banda con oltre %2 caratteri")
                                                             .arg(d.tpl.title).arg(MaxBandCharacters));
        if (*laidOut > MaxReportCharacters)
            throw ReportError(code::TooManyCharacters, QStringLiteral("%1: oltre %2 caratteri")
                                                         .arg(d.tpl.title).arg(MaxReportCharacters));
    }
    return texts;
}

} // namespace

void DocumentData::countCharacters(const Band& band, const EvalScope& scope, const EvalEnv& e, qint64& laidOut) const
{
    if (std::any_of(band.items.begin(), band.items.end(), grows))
        grownTexts(*this, band, scope, e, &laidOut);
}

std::shared_ptr<const LaidBand> DocumentData::laidBand(const Band& band, const EvalScope& scope, const EvalEnv& e,
                                                       qint64* laidOut) const
{
    // Every growing text first, counted before any is laid out: a band of
    // millions of characters is refused without the time its lines take.
    std::vector<std::optional<QString>> texts = grownTexts(*this, band, scope, e, laidOut);
    if (m_laid && m_laid->band == &band && m_laid->texts == texts)
        return m_laid;

    auto laid = std::make_shared<LaidBand>();
    laid->band = &band;
    Growth& g = laid->growth;
    g.height = band.height * 100.0;
    const size_t n = band.items.size();
    g.shift.assign(n, 0.0);
    g.extra.assign(n, 0.0);
    laid->lines.resize(n);
    // Top to bottom, so that a text pushed down by another pushes on what is
    // below it; side by side, the longer of two texts decides.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return band.items[a].y < band.items[b].y; });
    std::vector<size_t> grown;
    for (size_t i : order) {
        const Item& item = band.items[i];
        double shift = 0;
        for (size_t j : grown) {
            const Item& above = band.items[j];
            if (above.y + above.h <= item.y + 0.001)
                shift = std::max(shift, g.shift[j] + g.extra[j]);
        }
        g.shift[i] = shift;
        g.height = std::max(g.height, band.height * 100.0 + shift);
        const std::optional<QString>& text = texts[i];
        if (!text)
            continue;
        auto l = std::make_shared<TextLines>(
            layOut(*text, fontEntry(item.font).font, itemWidth(item, contentWidth()), item.align));
        g.extra[i] = std::max(0.0, l->height - item.h * 100.0);
        grown.push_back(i);
        const double below = std::max(0.0, band.height - item.y - item.h) * 100.0;
        g.height = std::max(g.height, shift + item.y * 100.0 + std::max(item.h * 100.0, l->height) + below);
        laid->lines[i] = std::move(l);
    }
    laid->texts = std::move(texts);
    m_laid = laid;
    return laid;
}

DocumentData::Growth DocumentData::growth(const Band& band, const EvalScope& scope, const EvalEnv& e,
                                          qint64* laidOut) const
{
    if (std::none_of(band.items.begin(), band.items.end(), grows)) {
        Growth g;
        g.height = band.height * 100.0;
        return g;
    }
    return laidBand(band, scope, e, laidOut)->growth;
}

double DocumentData::bandHeight(const Band& band, const EvalScope& scope, const EvalEnv& e, qint64* laidOut) const
{
    return growth(band, scope, e, laidOut).height;
}

std::vector<double> DocumentData::bandBreaks(const Band& band, const EvalScope& scope, const EvalEnv& e) const
{
    std::vector<double> breaks;
    if (std::none_of(band.items.begin(), band.items.end(), grows))
        return breaks;
    const std::shared_ptr<const LaidBand> laid = laidBand(band, scope, e, nullptr);
    for (size_t i = 0; i < band.items.size(); ++i) {
        const Item& item = band.items[i];
        const TextLines* l = laid->lines[i].get();
        if (!l)
            continue;
        l->forEachLine([&](const QTextLine& line) {
            breaks.push_back(item.y * 100.0 + laid->growth.shiftOf(i) + line.y() + line.height());
        });
    }
    std::sort(breaks.begin(), breaks.end());
    return breaks;
}

void DocumentData::paintBand(QPainter& p, const Band& band, const EvalScope& scope, const EvalEnv& e,
                             double y, double height, double offset) const
{
    std::shared_ptr<const LaidBand> laid;
    if (std::any_of(band.items.begin(), band.items.end(), grows))
        laid = laidBand(band, scope, e, nullptr);
    static const Growth fixed;
    const Growth& g = laid ? laid->growth : fixed;
    const double bandTall = laid ? g.height : band.height * 100.0;
    const bool whole = offset <= 0 && height >= bandTall - 0.5;
    const double top = y - offset;            // where the band's top would be
    const double visibleFrom = offset - 0.5, visibleTo = offset + height + 0.5;
    for (size_t index = 0; index < band.items.size(); ++index) {
        const Item& item = band.items[index];
        if (!item.visible.isEmpty() && !isTrue(item.visible.evaluate(scope, e)))
            continue;
        const double itemTop = item.y * 100.0 + g.shiftOf(index);   // from the band's top
        const double x = left() + item.x * 100.0;
        const double iy = top + itemTop;
        const double w = itemWidth(item, contentWidth());
        const double h = item.h * 100.0 + g.extraOf(index);
        // of a split band, each item is drawn on the page where it starts;
        // wrapped texts line by line, a figure on one line all the same
        const bool wrapping = item.wrap && isText(item);
        QString text;
        if (wrapping)
            text = itemText(item, scope, e);
        const bool wrapped = wrapping && !isFigure(text);
        if (!whole && !wrapped && (itemTop < visibleFrom || itemTop >= visibleTo))
            continue;
        const QRectF rect(x, iy, w, h);
        switch (item.type) {
        case Item::Text:
        case Item::Field: {
            if (!wrapping)
                text = itemText(item, scope, e);
            if (text.isEmpty())
                break;
            const FontEntry& fe = fontEntry(item.font);
            const QFont& f = fe.font;
            p.setFont(f);
            p.setPen(item.color);
            if (wrapped) {
                // a growing text's lines as the band was measured with them
                std::optional<TextLines> own;
                const TextLines* lines = laid ? laid->lines[index].get() : nullptr;
                if (!lines) {
                    own = layOut(text, f, w, item.align);
                    lines = &*own;
                }
                const TextLines& l = *lines;
                double shift = 0;
                if (l.height < h) {
                    if (item.align & Qt::AlignVCenter)
                        shift = (h - l.height) / 2;
                    else if (item.align & Qt::AlignBottom)
                        shift = h - l.height;
                }
                l.forEachLine([&](const QTextLine& line) {
                    const double lineTop = itemTop + shift + line.y();
                    if (!whole && (lineTop < visibleFrom || lineTop + line.height() > visibleTo))
                        return;
                    line.draw(&p, QPointF(x, iy + shift));
                });
                break;
            }
            const QFontMetricsF& fm = fe.metrics;
            const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
            if (lineEnd >= 0)
                text.truncate(lineEnd);
            // A line of a column longer than any box shows its beginning
            // only: measured by a beginning already wider than the box, it
            // is cut where the whole of it would be, without the time the
            // whole takes.
            if (text.size() > LongestMeasuredLine) {
                const QString head = text.left(LongestMeasuredLine);
                if (fm.horizontalAdvance(head) > w)
                    text = head;
            }
            const double advance = fm.horizontalAdvance(text);
            if (advance > w) {
                const QString cut = fm.elidedText(text, Qt::ElideRight, w);
                if (cutsFigure(text, cut, Qt::ElideRight)) {
                    // a figure cut would print another number: it is
                    // printed whole in a smaller font instead; a text
                    // around it (a caption, a line of notes) no smaller
                    // than half, beyond which its beginning is cut and
                    // the figure at its end kept
                    const QString end = fm.elidedText(text, Qt::ElideLeft, w);
                    if (isFigure(text) || advance <= 2 * w || cutsFigure(text, end, Qt::ElideLeft)) {
                        p.setFont(fittingFont(fe, text, advance, w));
                        p.drawText(rect, int(item.align), text);
                        break;
                    }
                    text = end;
                } else {
                    text = cut;
                }
            } else if (w > 2 * fe.blank && advance > w - fe.blank && isFigure(text)) {
                // a figure that fills its box all but a blank is kept as
                // far from the next box as one made smaller
                p.setFont(fittingFont(fe, text, advance, w));
            }
            p.drawText(rect, textFlags(item) & ~Qt::TextWordWrap, text);
            break;
        }
        case Item::Line: {
            QPen pen(item.color, item.pen * 100.0);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            const double lw = item.w >= 0 ? item.w * 100.0 : (item.h > 0 ? 0.0 : w);
            p.drawLine(QPointF(x, iy), QPointF(x + lw, iy + item.h * 100.0));
            break;
        }
        case Item::Box: {
            if (item.fill.isValid())
                p.fillRect(rect, item.fill);
            if (item.pen > 0) {
                p.setPen(QPen(item.color, item.pen * 100.0));
                p.setBrush(Qt::NoBrush);
                p.drawRect(rect);
            }
            break;
        }
        case Item::Image: {
            QString path = item.file;
            if (!item.value.isEmpty())
                path = item.value.evaluate(scope, e).toString();
            path = expandPath(path);
            if (path.isEmpty())
                break;
            auto cached = images.constFind(path);
            QImage img;
            if (cached != images.constEnd()) {
                img = cached.value();
            } else {
                // only a plain file, never a pipe put in its place
                if (const auto file = lettura::ApriFileSemplice(path, lettura::Collegamenti::Segui))
                    img.load(file.get(), nullptr);
                images.insert(path, img);
            }
            if (img.isNull())
                break;
            QRectF target = rect;
            if (item.keepAspect) {
                QSizeF s = QSizeF(img.size()).scaled(rect.size(), Qt::KeepAspectRatio);
                target = QRectF(rect.x() + (rect.width() - s.width()) / 2,
                                rect.y() + (rect.height() - s.height()) / 2, s.width(), s.height());
            }
            p.drawImage(target, img);
            break;
        }
        }
    }
}

// ---- ReportDocument -------------------------------------------------------

ReportDocument::ReportDocument(std::shared_ptr<DocumentData> data) : d(std::move(data)) {}
ReportDocument::~ReportDocument() = default;

int ReportDocument::pageCount() const { return int(d->pages.size()); }
QString ReportDocument::title() const { return d->env.title; }

QPageLayout ReportDocument::pageLayout() const
{
    return QPageLayout(d->tpl.pageSize, d->orientation, QMarginsF(0, 0, 0, 0));
}

void ReportDocument::paintPage(QPainter& p, int index) const
{
    if (index < 0 || index >= pageCount())
        return;
    const PageLayoutData& page = d->pages[size_t(index)];
    EvalEnv e = d->env;
    e.pageNumber = index + 1;
    e.pageCount = pageCount();

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const Placed& pl : page.bands)
        d->paintBand(p, *pl.band, *pl.scope, e, pl.y, pl.height, pl.offset);

    // the page footer sits on the bottom margin
    static const EvalScope none;
    const EvalScope& fs = page.pageScope ? *page.pageScope : none;
    double footer = 0;
    std::vector<std::pair<const Band*, double>> visible;
    for (const Band& b : d->tpl.pageFooter) {
        if (!b.visible.isEmpty() && !isTrue(b.visible.evaluate(fs, e)))
            continue;
        const double h = d->bandHeight(b, fs, e);
        visible.push_back({&b, h});
        footer += h;
    }
    double y = d->bottom() - footer;
    for (const auto& [b, h] : visible) {
        d->paintBand(p, *b, fs, e, y, h);
        y += h;
    }
    p.restore();
}

QImage ReportDocument::renderPage(int index, double dotsPerMm) const
{
    const double scale = dotsPerMm / UnitsPerMm;
    QSize size(int(std::ceil(d->pageWidth() * scale)), int(std::ceil(d->pageHeight() * scale)));
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(scale, scale);
    paintPage(p, index);
    p.end();
    return img;
}

void ReportDocument::writePdf(const QString& path) const
{
    if (pageCount() == 0)
        throw ReportError(code::NoPages, reportText(ReportText::NoPages));
    QFileInfo fi(path);
    if (!fi.absoluteDir().exists())
        throw ReportError(code::OutputError,
                          reportText(ReportText::FolderMissing) + QLatin1Char(' ') + QDir::toNativeSeparators(fi.absolutePath()));
    {
        QPdfWriter writer(path);
        writer.setTitle(title());
        writer.setCreator(QStringLiteral("Mestolix"));
        writer.setResolution(1200);
        writer.setPageLayout(pageLayout());
        QPainter p;
        if (!p.begin(&writer))
            throw ReportError(code::OutputError,
                              reportText(ReportText::CannotWrite) + QLatin1Char(' ') + QDir::toNativeSeparators(path));
        const double scale = writer.resolution() / 25.4 / UnitsPerMm;
        for (int i = 0; i < pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            p.save();
            p.scale(scale, scale);
            paintPage(p, i);
            p.restore();
        }
        p.end();
    }
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
        throw ReportError(code::OutputError,
                          reportText(ReportText::CannotWrite) + QLatin1Char(' ') + QDir::toNativeSeparators(path));
}

void ReportDocument::print(QPrinter* printer) const
{
    if (!printer)
        throw ReportError(code::OutputError, reportText(ReportText::NoPrinter));
    // Without a printer installed the printer is one that writes a file,
    // and with no file named there is nowhere to print.
    if (printer->outputFormat() != QPrinter::NativeFormat && printer->outputFileName().isEmpty())
        throw ReportError(code::OutputError, reportText(ReportText::NoPrinter));
    if (pageCount() == 0)
        throw ReportError(code::NoPages, reportText(ReportText::NoPages));
    printer->setFullPage(true);
    printer->setPageLayout(pageLayout());
    printer->setDocName(title());
    QPainter p;
    if (!p.begin(printer))
        throw ReportError(code::OutputError, reportText(ReportText::PrinterNotResponding));
    const double scale = printer->resolution() / 25.4 / UnitsPerMm;
    int from = 0, to = pageCount() - 1;
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        from = std::max(0, printer->fromPage() - 1);
        to = std::min(to, std::max(from, printer->toPage() - 1));
    }
    for (int i = from; i <= to; ++i) {
        if (i > from)
            printer->newPage();
        p.save();
        p.scale(scale, scale);
        paintPage(p, i);
        p.restore();
    }
    if (!p.end())
        throw ReportError(code::OutputError, reportText(ReportText::PrinterNotResponding));
}

} // namespace report
