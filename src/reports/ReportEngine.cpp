/*
 * Lays out a report: the template's flat band list is read into a tree of groups (header, data
 * band, footer, nested groups), each data band walks its dataset record by record, and every band
 * is evaluated into items and then placed on pages. Evaluated bands flow as entries through
 * output, which either collects them into open keep-together blocks or hands them to place, which
 * breaks pages, repeats headers and adds page headers and footers. Totals are registered from the
 * text objects before the run, accumulated once per data record and reset after each footer that
 * prints them. ReportEngine::run makes one pass, or two when the template needs the total page
 * count.
 */
#include "reports/ReportEngine.h"

#include "core/Error.h"
#include "reports/ReportEvaluator.h"
#include "reports/ReportExpression.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplateError.h"

#include <QHash>

#include <algorithm>
#include <type_traits>
#include <limits>

namespace zxf {

namespace {

// Thrown when the progress callback answers false; ReportEngine::run catches it and returns no
// document.
struct Cancelled
{
};

// A master, detail or sub-detail band with its header, footer and the groups below it.
struct Group
{
    int header = -1;
    int data = -1;
    int footer = -1;
    std::vector<Group> children;
};

// Reads bands from i onward into the groups of one level, leaving i on the first band it did not
// take. Bands with a negative level are skipped. It stops at a band of a lower level or at a
// footer of this level, which belongs to the caller's group. A header opens a group and the band
// after it is taken as its data band. The children are read at level + 1, and then a footer of
// this level closes the group.
std::vector<Group> readGroups(const std::vector<ReportBand> &bands, std::size_t &i, int level)
{
    std::vector<Group> groups;
    while (i < bands.size()) {
        const ReportBandType type = bands[i].type;
        const int bandLevel = ReportBandLevel(type);
        if (bandLevel < 0) {
            ++i;
            continue;
        }
        if (bandLevel < level || (bandLevel == level && IsReportFooterBand(type)))
            break;
        Group group;
        if (IsReportHeaderBand(type))
            group.header = int(i++);
        group.data = int(i++);
        group.children = readGroups(bands, i, level + 1);
        while (i < bands.size() && ReportBandLevel(bands[i].type) < 0)
            ++i;
        if (i < bands.size() && IsReportFooterBand(bands[i].type) && ReportBandLevel(bands[i].type) == level)
            group.footer = int(i++);
        groups.push_back(std::move(group));
    }
    return groups;
}

// An evaluated band, not yet placed.
struct BandInstance
{
    int band = -1;
    double height = 0;
    std::vector<ReportItem> items; // relative to the band's top-left corner
};

// What the layout hands to placing: a band, the opening or end of a group (for repeated
// headers), or a block of entries kept together.
struct Entry
{
    enum class Kind { Band, Header, GroupEnd, Block };
    Kind kind = Kind::Band;
    int level = -1;
    BandInstance instance;
    std::vector<Entry> block;
    double blockHeight = 0;
};

// One total (SUM, COUNT...) of a field: which band's records it takes and which band prints it.
struct Total
{
    QString function;
    QString expression; // empty for COUNT
    int dataBand = -1;
    int ownerBand = -1;
    const ReportObject *object = nullptr; // the object that prints it, for messages
    double sum = 0;
    int count = 0;
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();

    // Keeps what identifies the total and clears its sum, count, min and max.
    void reset() { *this = Total{function, expression, dataBand, ownerBand, object}; }
};

// Strips one pair of single quotes and turns doubled quotes into one, so 'It''s' gives It's; any
// other text is returned as it is.
QString unquoted(const QString &text)
{
    if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\''))
        return text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return text;
}

} // namespace

// Holds everything one pass needs. It passes itself to the evaluator as the run's access, so user
// functions can set pictures in the pass's own copy of the bands.
class ReportEngine::Run : public ReportRunAccess
{
public:
    Run(const ReportTemplate &reportTemplate, ReportDataProvider *provider, const Progress &progress, int pass,
        int totalPages)
        : m_template(reportTemplate), m_bands(reportTemplate.bands), m_provider(provider), m_progress(progress),
          m_pass(pass), m_evaluator(provider, *this)
    {
        std::size_t i = 0;
        m_groups = readGroups(m_bands, i, 0);
        m_groupData.assign(m_bands.size(), -1);
        indexGroups(m_groups);
        for (std::size_t b = 0; b < m_bands.size(); ++b) {
            switch (m_bands[b].type) {
            case ReportBandType::ReportTitle: m_title = int(b); break;
            case ReportBandType::PageHeader: m_pageHeader = int(b); break;
            case ReportBandType::PageFooter: m_pageFooter = int(b); break;
            case ReportBandType::ReportSummary: m_summary = int(b); break;
            default: break;
            }
        }
        m_evaluator.counters().totalPages = totalPages;
        // Totals are answered by this pass, so a template's SUM, COUNT and the like read the
        // accumulators below.
        m_evaluator.setTotalLookup([this](const ReportCall &call) { return totalValue(call); });
        registerTotals();
        m_body = m_template.page.bodyRect();
        // Room for the page footer is kept free on every page, including a first page that does
        // not print it.
        m_footerHeight = m_pageFooter >= 0 ? m_bands[m_pageFooter].height : 0;
    }

    // Only the first picture object with that name, in any case, gets the image. Bands evaluated
    // afterwards print it.
    bool setPicture(const QString &objectName, const QImage &image) override
    {
        for (ReportBand &band : m_bands)
            for (ReportObject &object : band.objects)
                if (object.kind == ReportObject::Kind::Picture
                    && object.name.compare(objectName, Qt::CaseInsensitive) == 0) {
                    object.picture = image;
                    return true;
                }
        return false;
    }

    ReportDocument run()
    {
        // An unknown dataset fails the run before anything is laid out.
        checkDatasets();
        m_document.title = m_template.title;
        startPage(false);
        if (m_title >= 0)
            output(evaluateBand(m_title));
        placePageHeader();
        if (m_title >= 0) // the title is content: a band starting a new page does not stay below it
            m_bodyStart = m_body.top();
        for (const Group &group : m_groups)
            runGroup(group);
        if (m_summary >= 0)
            output(evaluateBand(m_summary));
        finishPage();
        return std::move(m_document);
    }

private:
    // The header, data band and footer of a group all map to the group's data band, so a total in
    // a footer counts its own group's records by default.
    void indexGroups(const std::vector<Group> &groups)
    {
        for (const Group &group : groups) {
            for (const int band : {group.header, group.data, group.footer})
                if (band >= 0)
                    m_groupData[band] = group.data;
            indexGroups(group.children);
        }
    }

    // Points the error at the object when there is one, else at the band.
    [[noreturn]] void fail(int band, const ReportObject *object, const QString &detail) const
    {
        if (object)
            throw ReportTemplateError(m_template.fileName, object->line, object->name, detail);
        throw ReportTemplateError(m_template.fileName, m_bands[band].line, m_bands[band].name, detail);
    }

    void checkDatasets() const
    {
        for (std::size_t b = 0; b < m_bands.size(); ++b) {
            const QString &dataset = m_bands[b].dataset;
            // Without a provider, any band that names a dataset fails.
            if (!dataset.isEmpty() && !(m_provider && m_provider->hasDataset(dataset)))
                fail(int(b), nullptr, QStringLiteral("Неизвестный набор данных [%1]").arg(dataset));
        }
    }

    // ---- totals

    void registerTotals()
    {
        for (std::size_t b = 0; b < m_bands.size(); ++b)
            for (const ReportObject &object : m_bands[b].objects)
                if (object.kind == ReportObject::Kind::Text)
                    for (const ReportTextPart &part : SplitReportText(object.text))
                        if (part.expression)
                            registerTotals(*part.expression, int(b), object);
    }

    // Each distinct (function, expression, data band, owner band) is registered once. Arguments
    // are searched as well, so a total nested inside another call's argument is found too.
    void registerTotals(const ReportExpression &expression, int owner, const ReportObject &object)
    {
        for (const ReportCall &call : expression.calls()) {
            if (ReportEvaluator::isTotalFunction(call.name)) {
                Total total;
                total.function = call.name;
                total.expression = call.name == u"COUNT" ? QString() : call.arguments.value(0);
                total.dataBand = totalBand(call, owner, &object);
                total.ownerBand = owner;
                total.object = &object;
                if (findTotal(total.function, total.expression, total.dataBand, owner) < 0)
                    m_totals.push_back(total);
            }
            for (const QString &argument : call.arguments)
                registerTotals(*ReportExpression::prepared(argument), owner, object);
        }
    }

    // The data band a total counts: the one it names, else the owner's own group, else the
    // first master band.
    int totalBand(const ReportCall &call, int owner, const ReportObject *object) const
    {
        // COUNT takes the band name as its first argument; the other functions take the expression
        // first and the band second, as in SUM(x, 'MasterData1').
        const int bandArgument = call.name == u"COUNT" ? 0 : 1;
        if (call.arguments.size() > bandArgument) {
            const QString name = unquoted(call.arguments.at(bandArgument));
            for (std::size_t b = 0; b < m_bands.size(); ++b)
                if (m_bands[b].name.compare(name, Qt::CaseInsensitive) == 0) {
                    if (!IsReportDataBand(m_bands[b].type))
                        fail(owner, object, QStringLiteral("Полоса [%1] не является полосой данных").arg(name));
                    return int(b);
                }
            fail(owner, object, QStringLiteral("Неизвестная полоса [%1] в функции [%2]").arg(name, call.writtenName));
        }
        if (m_groupData[owner] >= 0)
            return m_groupData[owner];
        for (std::size_t b = 0; b < m_bands.size(); ++b)
            if (m_bands[b].type == ReportBandType::MasterData)
                return int(b);
        fail(owner, object, QStringLiteral("В отчете нет полосы данных для функции [%1]").arg(call.writtenName));
    }

    int findTotal(const QString &function, const QString &expression, int dataBand, int owner) const
    {
        for (std::size_t i = 0; i < m_totals.size(); ++i) {
            const Total &t = m_totals[i];
            if (t.function == function && t.expression == expression && t.dataBand == dataBand && t.ownerBand == owner)
                return int(i);
        }
        return -1;
    }

    // Finds the total again by the same rule registration used, with the band being evaluated as
    // its owner. AVG, MIN and MAX give 0 when nothing was counted, so the infinities of an empty
    // total never print.
    ExprValue totalValue(const ReportCall &call)
    {
        const int owner = m_evaluatingBand;
        const int dataBand = totalBand(call, owner, m_evaluatingObject);
        const QString expression = call.name == u"COUNT" ? QString() : call.arguments.value(0);
        const int index = findTotal(call.name, expression, dataBand, owner);
        if (index < 0) // a band's own expression (prepare) has no totals registered
            fail(owner, m_evaluatingObject, QStringLiteral("Итог [%1] здесь недоступен").arg(call.writtenName));
        const Total &t = m_totals[index];
        if (t.function == u"COUNT")
            return ExprValue(t.count);
        if (t.function == u"SUM")
            return ExprValue(t.sum);
        if (t.count == 0)
            return ExprValue(0.0);
        if (t.function == u"AVG")
            return ExprValue(t.sum / t.count);
        return ExprValue(t.function == u"MIN" ? t.min : t.max);
    }

    // Runs before the data band is evaluated, so a total printed in the data band itself already
    // includes the current record. The count grows even when there is no expression. A text value
    // is read with a comma taken as the decimal point, so "12,5" gives 12.5. Blank text counts as
    // 0; any other text that is not a number fails at the owner's object.
    void accumulateTotals(int dataBand)
    {
        for (Total &t : m_totals) {
            if (t.dataBand != dataBand)
                continue;
            ++t.count;
            if (t.expression.isEmpty())
                continue;
            const double value = guarded(t.ownerBand, t.object, [&] {
                const ExprValue v = m_evaluator.evaluate(t.expression);
                if (v.isNumber())
                    return v.number();
                bool ok = false;
                const double n = v.toText().replace(u',', u'.').trimmed().toDouble(&ok);
                if (!ok && !v.toText().trimmed().isEmpty())
                    throw Error(QStringLiteral("Значение [%1] не является числом").arg(v.toText()));
                return n;
            });
            t.sum += value;
            t.min = std::min(t.min, value);
            t.max = std::max(t.max, value);
        }
    }

    // Footers and page footers reset what they print, so the next group or page starts again from
    // zero. Totals owned by other bands are never reset and run over the whole report.
    void resetTotalsOwnedBy(int band)
    {
        for (Total &t : m_totals)
            if (t.ownerBand == band)
                t.reset();
    }

    // ---- evaluation

    template<typename F>
    std::invoke_result_t<F> guarded(int band, const ReportObject *object, F &&work)
    {
        try {
            return work();
        } catch (const ReportTemplateError &) {
            throw;
        } catch (const Error &error) {
            fail(band, object, error.message());
        }
    }

    BandInstance evaluateBand(int bandIndex)
    {
        const ReportBand &band = m_bands[bandIndex];
        BandInstance instance;
        instance.band = bandIndex;
        instance.height = band.height;
        // totalValue reads these to know which band and object are asking.
        m_evaluatingBand = bandIndex;
        for (const ReportObject &object : band.objects) {
            m_evaluatingObject = &object;
            instance.items.push_back(guarded(bandIndex, &object, [&] { return evaluateObject(object); }));
        }
        m_evaluatingObject = nullptr;
        // A stretching band grows to the lowest item bottom, lines excepted. A 10 mm band whose
        // text grew to end at 18 mm becomes 18 mm, and objects that stretch with the band are then
        // extended down to 18.
        if (band.stretch)
            for (std::size_t i = 0; i < band.objects.size(); ++i)
                if (band.objects[i].kind != ReportObject::Kind::Line)
                    instance.height = std::max(instance.height, instance.items[i].rect.bottom());
        for (std::size_t i = 0; i < band.objects.size(); ++i)
            if (band.objects[i].stretch == ReportObject::Stretch::Band)
                instance.items[i].rect.setBottom(std::max(instance.items[i].rect.bottom(), instance.height));
        if (IsReportFooterBand(band.type) || band.type == ReportBandType::PageFooter)
            resetTotalsOwnedBy(bandIndex);
        return instance;
    }

    // Copies the object's look. The rect's diagonal becomes the line for line objects.
    ReportItem evaluateObject(const ReportObject &object)
    {
        ReportItem item;
        item.kind = object.kind;
        item.objectName = object.name;
        item.rect = object.rect;
        item.line = QLineF(object.rect.topLeft(), object.rect.bottomRight());
        item.font = object.font;
        item.color = object.color;
        item.alignment = object.alignment;
        item.wordWrap = object.wordWrap;
        item.padding = object.padding;
        item.frame = object.frame;
        item.fill = object.fill;
        item.lineWidth = object.lineWidth;
        item.lineColor = object.lineColor;
        item.keepAspect = object.keepAspect;
        switch (object.kind) {
        case ReportObject::Kind::Text:
            item.text = m_evaluator.evaluateText(SplitReportText(object.text), object.format);
            // Text stretch only grows the object to the measured height of the text and never
            // shrinks it.
            if (object.stretch == ReportObject::Stretch::Text) {
                const double needed = ReportRenderer::textHeight(object.font, object.wordWrap, object.padding,
                                                                 object.rect.width(), item.text);
                item.rect.setHeight(std::max(object.rect.height(), needed));
            }
            break;
        case ReportObject::Kind::Picture: item.picture = object.picture; break;
        case ReportObject::Kind::Sketch:
            // The sketch routine is taken now, while the provider stands on the record this band
            // prints.
            if (m_provider)
                item.sketch = m_provider->SketchForCurrentRecord();
            break;
        default: break;
        }
        return item;
    }

    // ---- data

    void runGroup(const Group &group)
    {
        const ReportBand &band = m_bands[group.data];
        const int level = ReportBandLevel(band.type);
        // The prepare expression runs before the dataset is opened, and its value is dropped.
        if (!band.prepare.isEmpty()) {
            m_evaluatingBand = group.data;
            guarded(group.data, nullptr, [&] { return m_evaluator.evaluate(band.prepare); });
        }
        const bool walks = !band.dataset.isEmpty();
        if (walks) {
            m_provider->First(band.dataset);
            // An empty dataset prints nothing of the group, neither header nor footer.
            if (m_provider->Eof(band.dataset))
                return;
        }
        // LINE numbers records from 1 within this group. The header sees 0, and the enclosing
        // group's number comes back after each child group and at the end.
        const int outerLine = m_evaluator.counters().line;
        int line = 0;
        if (group.header >= 0) {
            m_evaluator.counters().line = 0;
            Entry header;
            header.kind = Entry::Kind::Header;
            header.level = level;
            header.instance = evaluateBand(group.header);
            output(std::move(header));
        }
        for (;;) {
            m_evaluator.counters().line = ++line;
            accumulateTotals(group.data);
            // A keep-together record collects its own band and all its detail groups into one
            // block, so they move to a new page as a whole.
            if (band.keepTogether)
                m_blocks.emplace_back();
            output(evaluateBand(group.data));
            for (const Group &child : group.children) {
                runGroup(child);
                m_evaluator.counters().line = line;
            }
            if (band.keepTogether)
                closeBlock();
            // A data band without a dataset prints once.
            if (!walks)
                break;
            m_provider->Next(band.dataset);
            if (m_provider->Eof(band.dataset))
                break;
        }
        if (group.footer >= 0)
            output(evaluateBand(group.footer));
        // Tells placing that this group's repeated headers, and any deeper ones, stop repeating.
        Entry end;
        end.kind = Entry::Kind::GroupEnd;
        end.level = level;
        output(std::move(end));
        m_evaluator.counters().line = outerLine;
    }

    // ---- placing

    void output(BandInstance instance)
    {
        Entry entry;
        entry.instance = std::move(instance);
        output(std::move(entry));
    }

    // Entries go into the innermost open block while one is open, and are placed directly
    // otherwise.
    void output(Entry entry)
    {
        if (!m_blocks.empty())
            m_blocks.back().push_back(std::move(entry));
        else
            place(entry);
    }

    static double heightOf(const std::vector<Entry> &entries)
    {
        double height = 0;
        for (const Entry &e : entries)
            height += e.kind == Entry::Kind::Block ? e.blockHeight : e.instance.height;
        return height;
    }

    // The finished block becomes an entry of the enclosing block, or is placed when none is left
    // open.
    void closeBlock()
    {
        Entry block;
        block.kind = Entry::Kind::Block;
        block.block = std::move(m_blocks.back());
        m_blocks.pop_back();
        block.blockHeight = heightOf(block.block);
        output(std::move(block));
    }

    // The room left above the page footer.
    double freeHeight() const { return m_body.bottom() - m_footerHeight - m_cursor; }
    // The room a fresh page gives below its page header and repeated headers.
    double pageHeight() const
    {
        double headers = m_pageHeader >= 0 ? m_bands[m_pageHeader].height : 0;
        for (const Entry &header : m_openHeaders)
            headers += header.instance.height;
        return m_body.height() - m_footerHeight - headers;
    }
    // Bands placed as page header or repeated headers do not count as content, so a new page is
    // never forced by headers alone.
    bool pageHasContent() const { return m_cursor > m_bodyStart + 1e-6; }

    void place(const Entry &entry)
    {
        switch (entry.kind) {
        case Entry::Kind::Block:
            // A block moves to a new page only when it does not fit, the page already has content
            // and the block would fit on a fresh page. With 50 mm free and 200 mm on a fresh page,
            // a 120 mm block moves; a 250 mm block stays and breaks band by band.
            if (entry.blockHeight > freeHeight() + 1e-6 && pageHasContent() && entry.blockHeight <= pageHeight() + 1e-6)
                newPage();
            for (const Entry &e : entry.block)
                place(e);
            return;
        case Entry::Kind::GroupEnd:
            // Headers of this group and of deeper groups stop repeating.
            m_openHeaders.erase(std::remove_if(m_openHeaders.begin(), m_openHeaders.end(),
                                               [&](const Entry &h) { return h.level >= entry.level; }),
                                m_openHeaders.end());
            return;
        case Entry::Kind::Header:
            // The header is placed before it is remembered, so a page break it causes does not
            // repeat it twice.
            placeBand(entry.instance);
            if (m_bands[entry.instance.band].repeatHeader)
                m_openHeaders.push_back(entry);
            return;
        case Entry::Kind::Band:
            placeBand(entry.instance);
            return;
        }
    }

    void placeBand(const BandInstance &instance)
    {
        const ReportBand &band = m_bands[instance.band];
        // A new page is started only if the current one has content, so a band on an empty page is
        // not pushed to a further page.
        if (band.startNewPage && pageHasContent())
            newPage();
        if (instance.height > freeHeight() + 1e-6 && pageHasContent())
            newPage();
        // A band taller than the room even on a fresh page is placed with only the height that is
        // left and marked clipped.
        putOnPage(instance, std::min(instance.height, std::max(0.0, freeHeight())));
        // Progress is reported after each band with the pass and the page count so far.
        if (m_progress && !m_progress(m_pass, int(m_document.pages.size())))
            throw Cancelled{};
    }

    void putOnPage(const BandInstance &instance, double height)
    {
        const ReportBand &band = m_bands[instance.band];
        ReportBandRow row;
        row.bandName = band.name;
        row.type = band.type;
        // Item rects are relative to the band, so they are shifted to the band's place on the
        // page.
        row.rect = QRectF(m_body.left(), m_cursor, m_body.width(), height);
        row.clipped = height < instance.height - 1e-6;
        const QPointF offset = row.rect.topLeft();
        row.items = instance.items;
        for (ReportItem &item : row.items) {
            item.rect.translate(offset);
            item.line.translate(offset);
        }
        m_document.pages.back().bands.push_back(std::move(row));
        m_cursor += height;
    }

    void startPage(bool withHeader)
    {
        ReportPage page;
        page.size = m_template.page.sheetSize();
        page.orientation = m_template.page.orientation;
        m_document.pages.push_back(std::move(page));
        // The page counter is the number of pages made so far.
        m_evaluator.counters().page = int(m_document.pages.size());
        m_cursor = m_body.top();
        m_bodyStart = m_cursor;
        // The first page gets its header from run, after the title.
        if (withHeader)
            placePageHeader();
    }

    void placePageHeader()
    {
        const bool firstPage = m_document.pages.size() == 1;
        // The page header prints on every page but the first, and on the first too when the band
        // asks for it. The line counter is restored around its evaluation.
        if (m_pageHeader >= 0 && (!firstPage || m_bands[m_pageHeader].onFirstPage)) {
            const int line = m_evaluator.counters().line;
            putOnPage(evaluateBand(m_pageHeader), std::min(m_bands[m_pageHeader].height, freeHeight()));
            m_evaluator.counters().line = line;
        }
        // Repeated headers are reused as they were first evaluated, not evaluated again.
        for (const Entry &header : m_openHeaders)
            putOnPage(header.instance, std::min(header.instance.height, std::max(0.0, freeHeight())));
        // Everything placed so far on this page is header, not content.
        m_bodyStart = m_cursor;
    }

    void finishPage()
    {
        const bool firstPage = m_document.pages.size() == 1;
        if (m_pageFooter < 0 || (firstPage && !m_bands[m_pageFooter].onFirstPage))
            return;
        const int line = m_evaluator.counters().line;
        BandInstance footer = evaluateBand(m_pageFooter);
        m_evaluator.counters().line = line;
        // The page footer always sits at the bottom of the body, whatever is left free above it.
        m_cursor = m_body.bottom() - m_footerHeight;
        putOnPage(footer, m_footerHeight);
    }

    void newPage()
    {
        finishPage();
        startPage(true);
    }

    const ReportTemplate &m_template;
    std::vector<ReportBand> m_bands; // a copy: pictures may be set while the report runs
    ReportDataProvider *m_provider;
    // A reference to the engine's callback, which outlives the pass.
    const Progress &m_progress;
    int m_pass;
    ReportEvaluator m_evaluator;

    std::vector<Group> m_groups;
    std::vector<int> m_groupData; // band -> the data band of its group, -1 for none
    int m_title = -1;
    int m_pageHeader = -1;
    int m_pageFooter = -1;
    int m_summary = -1;
    std::vector<Total> m_totals;
    int m_evaluatingBand = -1;
    const ReportObject *m_evaluatingObject = nullptr;

    // Entries of the keep-together blocks still open, innermost last.
    std::vector<std::vector<Entry>> m_blocks; // open keep-together blocks, innermost last
    std::vector<Entry> m_openHeaders;         // repeated headers of the open groups

    ReportDocument m_document;
    QRectF m_body;
    double m_footerHeight = 0;
    // The top of the next band on the current page, in millimetres.
    double m_cursor = 0;
    double m_bodyStart = 0;
};

ReportEngine::ReportEngine(const ReportTemplate &reportTemplate, ReportDataProvider *provider)
    : m_template(reportTemplate), m_provider(provider)
{
}

ReportEngine::~ReportEngine() = default;

// When the template uses the page count, the first pass only counts pages with a total of 0. The
// second pass runs the whole report again with that count and reports progress as pass 2.
// Cancelling in either pass gives no document. Template errors are passed on to the caller.
std::optional<ReportDocument> ReportEngine::run()
{
    try {
        int pages = 0;
        {
            ReportDocument document = Run(m_template, m_provider, m_progress, 1, 0).run();
            if (!m_template.usesPageCount)
                return document;
            pages = int(document.pages.size());
        } // the first pass's pages go before the second pass lays them out again
        return Run(m_template, m_provider, m_progress, 2, pages).run();
    } catch (const Cancelled &) {
        return std::nullopt;
    }
}

} // namespace zxf
