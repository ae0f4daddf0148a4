/*
 * Turns a template's XML into a ReportTemplate, checking each element, attribute and value as it
 * goes and throwing ReportTemplateError with the file, line and object at the first mistake.
 * readFile and readText each build a TemplateParser for one run, which walks report, then its page
 * and band elements, then each band's objects. Every element is read by its own method, which
 * pulls typed values through the attribute helpers. Prepare expressions and text fields are
 * checked as they are read, so their errors point at their own line. The order of the bands is
 * checked once the whole document has been read.
 */
#include "reports/ReportTemplateReader.h"

#include "core/Error.h"
#include "reports/ReportExpression.h"
#include "reports/ReportTemplateError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <functional>

namespace zxf {

namespace {

// Family given to text objects that have no font attribute.
const QString DefaultFontFamily = QStringLiteral("DejaVu Sans");

class TemplateParser
{
public:
    // Bytes are read in the encoding their XML declaration names (UTF-8 without one).
    template<typename Data>
    TemplateParser(const Data &xml, const QString &fileName, const QString &folder) : m_xml(xml)
    {
        // The file name is used only in messages; the folder is where relative picture files are
        // looked up.
        m_template.fileName = fileName;
        m_template.folder = folder;
    }

    ReportTemplate run()
    {
        // readReport consumes all of the root's content, so after it this loop only runs on to the
        // end of the document or to an XML error.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement()) {
                if (m_xml.name() != u"report")
                    fail(QStringLiteral("Ожидается элемент <report>, а не <%1>").arg(m_xml.name()));
                readReport();
            }
        }
        // An XML error stops the loop through atEnd and is reported here, with the line where
        // parsing stopped.
        if (m_xml.hasError())
            fail(QStringLiteral("Ошибка XML: %1").arg(m_xml.errorString()));
        // A document whose root element never appeared fails here instead of yielding an empty
        // template.
        if (!m_seenReport)
            fail(QStringLiteral("Нет элемента <report>"));
        checkBandOrder();
        // The template is moved out, so each parser yields its template only once.
        return std::move(m_template);
    }

private:
    [[noreturn]] void fail(const QString &detail, const QString &object = {}, int line = -1) const
    {
        // Every error of the parser passes through here. Without an explicit line the reader's
        // current line is used, which is why checks made after an element has been read pass the
        // line they saved.
        throw ReportTemplateError(m_template.fileName, line < 0 ? int(m_xml.lineNumber()) : line, object, detail);
    }

    // The element's attributes, checked against the names it may carry.
    QHash<QString, QString> attributes(const QStringList &allowed, const QString &object = {})
    {
        // Each attribute is checked against the allowed names before its value is stored, so a
        // misspelt attribute fails instead of being ignored. The helpers below look values up by
        // name and return their fallback when the key is absent.
        QHash<QString, QString> values;
        for (const QXmlStreamAttribute &attribute : m_xml.attributes()) {
            const QString name = attribute.name().toString();
            if (!allowed.contains(name))
                fail(QStringLiteral("Неизвестный атрибут [%1] элемента <%2>").arg(name, m_xml.name()), object);
            values.insert(name, attribute.value().toString());
        }
        return values;
    }

    double number(const QHash<QString, QString> &values, const QString &key, double fallback,
                  const QString &object = {}) const
    {
        const auto found = values.constFind(key);
        if (found == values.constEnd())
            return fallback;
        bool ok = false;
        // Commas count as decimal points, so "12,5" reads as 12.5. Empty or non-numeric values
        // fail, as do values beyond 10000 in either direction.
        const double value = QString(found.value()).replace(u',', u'.').trimmed().toDouble(&ok);
        if (!ok || value < -10000 || value > 10000)
            fail(QStringLiteral("Атрибут [%1]: [%2] не является размером").arg(key, found.value()), object);
        return value;
    }

    bool flag(const QHash<QString, QString> &values, const QString &key, bool fallback, const QString &object = {}) const
    {
        const auto found = values.constFind(key);
        if (found == values.constEnd())
            return fallback;
        // Case and surrounding spaces are ignored: " Yes " is true and "FALSE" is false, while
        // anything else, such as "2", fails.
        const QString value = found.value().trimmed().toLower();
        if (value == u"1" || value == u"true" || value == u"yes")
            return true;
        if (value == u"0" || value == u"false" || value == u"no")
            return false;
        fail(QStringLiteral("Атрибут [%1]: ожидается 1 или 0, а не [%2]").arg(key, found.value()), object);
    }

    QColor color(const QHash<QString, QString> &values, const QString &key, const QColor &fallback,
                 const QString &object = {}) const
    {
        const auto found = values.constFind(key);
        if (found == values.constEnd())
            return fallback;
        // An unknown spelling gives an invalid color and fails, so the only way to get no color is
        // to leave the attribute out.
        const QColor value = QColor::fromString(found.value().trimmed());
        if (!value.isValid())
            fail(QStringLiteral("Атрибут [%1]: неизвестный цвет [%2]").arg(key, found.value()), object);
        return value;
    }

    template<typename T>
    T choice(const QHash<QString, QString> &values, const QString &key, T fallback,
             const std::initializer_list<std::pair<const char *, T>> &options, const QString &object = {}) const
    {
        const auto found = values.constFind(key);
        if (found == values.constEnd())
            return fallback;
        // The trimmed value is compared ignoring case and the first matching option wins. With no
        // match, the error lists every option, for example "A3, A4, A5, Letter" for the page size.
        for (const auto &[name, value] : options)
            if (found.value().trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return value;
        QStringList names;
        for (const auto &option : options)
            names.append(QLatin1String(option.first));
        fail(QStringLiteral("Атрибут [%1]: [%2] не из списка %3").arg(key, found.value(), names.join(u", ")), object);
    }

    void readReport()
    {
        // Set before the content is read, so run can tell a document with a root from one without.
        m_seenReport = true;
        const auto values = attributes({QStringLiteral("title")});
        m_template.title = values.value(QStringLiteral("title"));
        // Each child is read up to its end tag by its own method, so the next call lands on the
        // next sibling. A repeated page element overwrites the earlier one.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"page")
                readPage();
            else if (m_xml.name() == u"band")
                readBand();
            else
                fail(QStringLiteral("Неизвестный элемент <%1>").arg(m_xml.name()));
        }
    }

    void readPage()
    {
        const auto values = attributes({QStringLiteral("size"), QStringLiteral("width"), QStringLiteral("height"),
                                        QStringLiteral("orientation"), QStringLiteral("left"), QStringLiteral("top"),
                                        QStringLiteral("right"), QStringLiteral("bottom")});
        ReportPageSetup &page = m_template.page;
        // The named size supplies the defaults for width and height, and each of those may then
        // override it: size A5 with width 150 ends as 150 by 210.
        page.size = choice(values, QStringLiteral("size"), QSizeF(210, 297),
                           {{"A3", QSizeF(297, 420)}, {"A4", QSizeF(210, 297)}, {"A5", QSizeF(148, 210)},
                            {"Letter", QSizeF(215.9, 279.4)}});
        page.size = QSizeF(number(values, QStringLiteral("width"), page.size.width()),
                           number(values, QStringLiteral("height"), page.size.height()));
        page.orientation = choice(values, QStringLiteral("orientation"), QPageLayout::Portrait,
                                  {{"portrait", QPageLayout::Portrait}, {"landscape", QPageLayout::Landscape}});
        page.margins = QMarginsF(number(values, QStringLiteral("left"), 15), number(values, QStringLiteral("top"), 10),
                                 number(values, QStringLiteral("right"), 10),
                                 number(values, QStringLiteral("bottom"), 10));
        // The check uses the sheet as it lies. For example, A4 landscape with the default margins
        // leaves a body 272 by 190.
        if (page.size.width() < 20 || page.size.height() < 20 || page.bodyRect().width() < 10
            || page.bodyRect().height() < 10)
            fail(QStringLiteral("Размеры страницы и поля не оставляют места для печати"));
        // Any content inside page is skipped unread, so the reader ends on its end tag.
        m_xml.skipCurrentElement();
    }

    void readBand()
    {
        ReportBand band;
        // Taken before the attributes are read, so every later error about the band points at its
        // start tag.
        band.line = int(m_xml.lineNumber());
        const auto values = attributes({QStringLiteral("type"), QStringLiteral("name"), QStringLiteral("dataset"),
                                        QStringLiteral("prepare"), QStringLiteral("height"), QStringLiteral("stretch"),
                                        QStringLiteral("keepTogether"), QStringLiteral("repeatHeader"),
                                        QStringLiteral("startNewPage"), QStringLiteral("onFirstPage")});
        band.name = values.value(QStringLiteral("name"));
        // A band without a type fails here, so choice's fallback below is never used.
        if (!values.contains(QStringLiteral("type")))
            fail(QStringLiteral("Не задан тип полосы (атрибут type)"), band.name);
        band.type = choice(values, QStringLiteral("type"), ReportBandType::MasterData,
                           {{"ReportTitle", ReportBandType::ReportTitle},
                            {"PageHeader", ReportBandType::PageHeader},
                            {"MasterHeader", ReportBandType::MasterHeader},
                            {"MasterData", ReportBandType::MasterData},
                            {"MasterFooter", ReportBandType::MasterFooter},
                            {"DetailHeader", ReportBandType::DetailHeader},
                            {"DetailData", ReportBandType::DetailData},
                            {"DetailFooter", ReportBandType::DetailFooter},
                            {"SubdetailHeader", ReportBandType::SubdetailHeader},
                            {"SubdetailData", ReportBandType::SubdetailData},
                            {"SubdetailFooter", ReportBandType::SubdetailFooter},
                            {"ReportSummary", ReportBandType::ReportSummary},
                            {"PageFooter", ReportBandType::PageFooter}},
                           band.name);
        // An unnamed band takes its type name and its position; for example, an unnamed third band
        // of type MasterData becomes MasterData3.
        if (band.name.isEmpty())
            band.name = ReportBandTypeName(band.type) + QString::number(m_template.bands.size() + 1);
        band.dataset = values.value(QStringLiteral("dataset")).trimmed();
        band.prepare = values.value(QStringLiteral("prepare")).trimmed();
        // Only data bands read records, so dataset or prepare on any other band type fails.
        if ((!band.dataset.isEmpty() || !band.prepare.isEmpty()) && !IsReportDataBand(band.type))
            fail(QStringLiteral("Набор данных задают только полосам данных"), band.name);
        // Compiled here only to surface its errors with the band's line; the result is discarded.
        if (!band.prepare.isEmpty())
            compileChecked(band.prepare, band.name, band.line);
        band.height = number(values, QStringLiteral("height"), 10, band.name);
        if (band.height < 0)
            fail(QStringLiteral("Отрицательная высота полосы"), band.name);
        band.stretch = flag(values, QStringLiteral("stretch"), false, band.name);
        band.keepTogether = flag(values, QStringLiteral("keepTogether"), false, band.name);
        band.repeatHeader = flag(values, QStringLiteral("repeatHeader"), false, band.name);
        band.startNewPage = flag(values, QStringLiteral("startNewPage"), false, band.name);
        band.onFirstPage = flag(values, QStringLiteral("onFirstPage"), true, band.name);
        // Each child of a band must be an object, and readObject leaves the reader on that
        // object's end tag.
        while (m_xml.readNextStartElement())
            band.objects.push_back(readObject());
        m_template.bands.push_back(std::move(band));
    }

    void compileChecked(const QString &expression, const QString &object, int line)
    {
        // Errors from the expression compiler are rethrown as template errors carrying the band's
        // name and saved line.
        try {
            ReportExpression::prepared(expression);
        } catch (const Error &error) {
            fail(error.message(), object, line);
        }
    }

    ReportObject readObject()
    {
        static const QHash<QString, ReportObject::Kind> kinds{
            {QStringLiteral("text"), ReportObject::Kind::Text},
            {QStringLiteral("line"), ReportObject::Kind::Line},
            {QStringLiteral("rect"), ReportObject::Kind::Rectangle},
            {QStringLiteral("picture"), ReportObject::Kind::Picture},
            {QStringLiteral("sketch"), ReportObject::Kind::Sketch},
            {QStringLiteral("TzxfFRDrawView"), ReportObject::Kind::Sketch},
        };
        const auto kind = kinds.constFind(m_xml.name().toString());
        if (kind == kinds.constEnd())
            fail(QStringLiteral("Неизвестный объект <%1>").arg(m_xml.name()));
        ReportObject object;
        object.kind = kind.value();
        object.line = int(m_xml.lineNumber());
        // Every kind but a line takes a position and a size; each kind then adds the attributes it
        // reads further down.
        QStringList allowed{QStringLiteral("name"), QStringLiteral("left"), QStringLiteral("top"),
                            QStringLiteral("width"), QStringLiteral("height")};
        static const QStringList frameKeys{QStringLiteral("frame"), QStringLiteral("frameWidth"),
                                           QStringLiteral("frameColor"), QStringLiteral("fill"),
                                           QStringLiteral("stretch")};
        static const QStringList textKeys{QStringLiteral("font"),    QStringLiteral("size"),
                                          QStringLiteral("bold"),    QStringLiteral("italic"),
                                          QStringLiteral("underline"), QStringLiteral("color"),
                                          QStringLiteral("align"),   QStringLiteral("valign"),
                                          QStringLiteral("wrap"),    QStringLiteral("padding"),
                                          QStringLiteral("format")};
        switch (object.kind) {
        case ReportObject::Kind::Text: allowed << frameKeys << textKeys; break;
        case ReportObject::Kind::Line:
            // A line replaces the list altogether because it is given by its two ends; here width
            // means the line's width, not the object's.
            allowed = QStringList{QStringLiteral("name"), QStringLiteral("x1"), QStringLiteral("y1"),
                                  QStringLiteral("x2"), QStringLiteral("y2"), QStringLiteral("width"),
                                  QStringLiteral("color")};
            break;
        case ReportObject::Kind::Rectangle:
            // A rectangle takes fill and stretch but none of the frame attributes, so readFrame
            // finds those absent and keeps the defaults.
            allowed << QStringLiteral("lineWidth") << QStringLiteral("lineColor") << QStringLiteral("fill")
                    << QStringLiteral("stretch");
            break;
        case ReportObject::Kind::Picture:
            allowed << frameKeys << QStringLiteral("file") << QStringLiteral("keepAspect");
            break;
        case ReportObject::Kind::Sketch: allowed << frameKeys; break;
        }
        // the name first, so that a wrong attribute already names its object
        object.name = m_xml.attributes().value(QStringLiteral("name")).toString();
        const auto values = attributes(allowed, object.name);
        // The counter is shared by all kinds, so if the first two unnamed objects are a text and a
        // line, they become text1 and line2.
        if (object.name.isEmpty())
            object.name = m_xml.name().toString() + QString::number(++m_unnamedObjects);
        const QString &name = object.name;
        if (object.kind == ReportObject::Kind::Line) {
            const double x1 = number(values, QStringLiteral("x1"), 0, name);
            const double y1 = number(values, QStringLiteral("y1"), 0, name);
            // Omitted end coordinates repeat the start, so x1=0, y1=5, x2=100 gives a horizontal
            // line at 5 mm.
            const double x2 = number(values, QStringLiteral("x2"), x1, name);
            const double y2 = number(values, QStringLiteral("y2"), y1, name);
            object.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2)); // not normalised: the line's ends
            object.lineWidth = number(values, QStringLiteral("width"), 0.75, name);
            object.lineColor = color(values, QStringLiteral("color"), Qt::black, name);
            m_xml.skipCurrentElement();
            return object;
        }
        // With no attributes given, the result is a 20 by 5 mm box at the band's corner.
        object.rect = QRectF(number(values, QStringLiteral("left"), 0, name), number(values, QStringLiteral("top"), 0, name),
                             number(values, QStringLiteral("width"), 20, name),
                             number(values, QStringLiteral("height"), 5, name));
        if (object.rect.width() < 0 || object.rect.height() < 0)
            fail(QStringLiteral("Отрицательный размер объекта"), name);
        readFrame(values, object);
        // "1" means the same as "text"; "band" gives the object the band's final height.
        object.stretch = choice(values, QStringLiteral("stretch"), ReportObject::Stretch::Fixed,
                                {{"0", ReportObject::Stretch::Fixed}, {"1", ReportObject::Stretch::Text},
                                 {"text", ReportObject::Stretch::Text}, {"band", ReportObject::Stretch::Band}},
                                name);
        switch (object.kind) {
        case ReportObject::Kind::Text:
            // readText consumes the element's text and its end tag, so a text object returns here
            // without the skip below.
            readText(values, object);
            return object;
        case ReportObject::Kind::Rectangle:
            object.lineWidth = number(values, QStringLiteral("lineWidth"), 0.75, name);
            object.lineColor = color(values, QStringLiteral("lineColor"), Qt::black, name);
            break;
        case ReportObject::Kind::Picture:
            object.keepAspect = flag(values, QStringLiteral("keepAspect"), true, name);
            object.pictureFile = values.value(QStringLiteral("file"));
            if (!object.pictureFile.isEmpty()) {
                const QString path = QDir(m_template.folder).filePath(object.pictureFile);
                // The picture is loaded while the template is read, so a missing or unreadable
                // file fails at once. A relative name is resolved against the template's folder;
                // an absolute one is used as it stands.
                if (!object.picture.load(path))
                    fail(QStringLiteral("Не удается прочитать рисунок [%1]").arg(QDir::toNativeSeparators(path)), name);
            }
            break;
        default: break;
        }
        // Only text can grow with its content, so stretching by text fails on any other kind,
        // while stretching by band passes.
        if (object.stretch == ReportObject::Stretch::Text)
            fail(QStringLiteral("По тексту растягивается только текст"), name);
        m_xml.skipCurrentElement();
        return object;
    }

    void readFrame(const QHash<QString, QString> &values, ReportObject &object)
    {
        // The value is a comma list of sides in any case and spacing. "Left, bottom" sets two
        // sides and "all" sets four. "none" or an empty value sets none, and sides are only ever
        // added, so "all,none" keeps all four.
        const QString frame = values.value(QStringLiteral("frame")).trimmed().toLower();
        for (const QString &side : frame.split(u',', Qt::SkipEmptyParts)) {
            const QString s = side.trimmed();
            if (s == u"all")
                object.frame.left = object.frame.top = object.frame.right = object.frame.bottom = true;
            else if (s == u"left")
                object.frame.left = true;
            else if (s == u"top")
                object.frame.top = true;
            else if (s == u"right")
                object.frame.right = true;
            else if (s == u"bottom")
                object.frame.bottom = true;
            else if (s != u"none")
                fail(QStringLiteral("Атрибут [frame]: неизвестная сторона [%1]").arg(s), object.name);
        }
        object.frame.width = number(values, QStringLiteral("frameWidth"), 0.75, object.name);
        object.frame.color = color(values, QStringLiteral("frameColor"), Qt::black, object.name);
        // An absent fill stays an invalid color, which means no fill.
        object.fill = color(values, QStringLiteral("fill"), QColor(), object.name);
    }

    void readText(const QHash<QString, QString> &values, ReportObject &object)
    {
        const QString &name = object.name;
        // A missing font attribute falls back to the default family; the size must lie between 1
        // and 200 points.
        object.font = QFont(values.value(QStringLiteral("font"), DefaultFontFamily));
        const double size = number(values, QStringLiteral("size"), 10, name);
        if (size < 1 || size > 200)
            fail(QStringLiteral("Недопустимый размер шрифта [%1]").arg(size), name);
        object.font.setPointSizeF(size);
        object.font.setBold(flag(values, QStringLiteral("bold"), false, name));
        object.font.setItalic(flag(values, QStringLiteral("italic"), false, name));
        object.font.setUnderline(flag(values, QStringLiteral("underline"), false, name));
        object.color = color(values, QStringLiteral("color"), Qt::black, name);
        const Qt::Alignment horizontal =
            choice(values, QStringLiteral("align"), Qt::Alignment(Qt::AlignLeft),
                   {{"left", Qt::Alignment(Qt::AlignLeft)}, {"center", Qt::Alignment(Qt::AlignHCenter)},
                    {"right", Qt::Alignment(Qt::AlignRight)}, {"justify", Qt::Alignment(Qt::AlignJustify)}},
                   name);
        const Qt::Alignment vertical =
            choice(values, QStringLiteral("valign"), Qt::Alignment(Qt::AlignTop),
                   {{"top", Qt::Alignment(Qt::AlignTop)}, {"center", Qt::Alignment(Qt::AlignVCenter)},
                    {"bottom", Qt::Alignment(Qt::AlignBottom)}},
                   name);
        object.alignment = horizontal | vertical;
        object.wordWrap = flag(values, QStringLiteral("wrap"), true, name);
        object.padding = number(values, QStringLiteral("padding"), 0.5, name);
        object.format = values.value(QStringLiteral("format"));
        // A child element inside the text becomes an XML error, checked just below, instead of
        // being read as text. The reader ends on the end tag.
        object.text = textLines(m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
        if (m_xml.hasError())
            fail(QStringLiteral("Ошибка XML: %1").arg(m_xml.errorString()), name);
        try {
            // The fields are split only to check the text, and the result is discarded. Errors use
            // the object's saved line because the reader has moved past its start tag.
            SplitReportText(object.text);
        } catch (const Error &error) {
            fail(error.message(), name, object.line);
        }
        // This is a plain substring test on the whole text that ignores case, so the word sets the
        // flag wherever it appears.
        if (object.text.contains(QStringLiteral("TOTALPAGES"), Qt::CaseInsensitive))
            m_template.usesPageCount = true;
    }

    // The element's text with the indentation of the XML file taken off each line.
    static QString textLines(const QString &raw)
    {
        // For example, "\n    Total:\n    [Sum]\n  " becomes "Total:\n[Sum]". Spaces at the start
        // of a line are lost too, while blank lines between other lines are kept.
        QStringList lines = raw.split(u'\n');
        for (QString &line : lines)
            line = line.trimmed();
        while (!lines.isEmpty() && lines.first().isEmpty())
            lines.removeFirst();
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines.join(u'\n');
    }

    // Detail bands belong to a master before them, sub-details to a detail, headers stand
    // before and footers after a data band of their level.
    void checkBandOrder() const
    {
        const auto &bands = m_template.bands;
        // Level of the most recent data band. For MasterHeader, MasterData, DetailData,
        // DetailFooter, MasterFooter it goes -1, 0, 1, and both footers pass because 1 is at least
        // their level.
        int lastDataLevel = -1;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            const ReportBand &band = bands[i];
            const int level = ReportBandLevel(band.type);
            // Title, page header, page footer and summary are skipped and leave lastDataLevel
            // unchanged.
            if (level < 0)
                continue;
            if (IsReportDataBand(band.type)) {
                // A data band may be at most one level deeper than the last one, so a DetailData
                // with no MasterData before it fails (1 > 0), while a MasterData after a
                // SubdetailData simply resets the level to 0.
                if (level > lastDataLevel + 1)
                    fail(QStringLiteral("Полосе %1 не предшествует полоса данных верхнего уровня")
                             .arg(ReportBandTypeName(band.type)),
                         band.name, band.line);
                lastDataLevel = level;
            } else if (IsReportHeaderBand(band.type)) {
                // The very next band must be the data band of the same level; a header followed by
                // another header, or one that ends the list, fails.
                const bool followed = i + 1 < bands.size() && IsReportDataBand(bands[i + 1].type)
                                      && ReportBandLevel(bands[i + 1].type) == level;
                if (!followed)
                    fail(QStringLiteral("За заголовком должна следовать полоса данных того же уровня"), band.name,
                         band.line);
            } else if (level > lastDataLevel) {
                // A footer passes only when the most recent data band is of its level or deeper.
                fail(QStringLiteral("Подвалу не предшествует полоса данных того же уровня"), band.name, band.line);
            }
        }
    }

    QXmlStreamReader m_xml;
    ReportTemplate m_template;
    bool m_seenReport = false;
    // Numbers the objects that have no name, across all bands and kinds.
    int m_unnamedObjects = 0;
};

} // namespace

ReportTemplate ReportTemplateReader::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportTemplateError(QDir::toNativeSeparators(path), 0, {},
                                  QStringLiteral("Не удается открыть файл: %1").arg(file.errorString()));
    // Reading one byte past the 16 MiB limit tells a file of exactly 16 MiB, which passes, from a
    // larger one, which fails, without reading the rest.
    const QByteArray bytes = file.read(16 * 1024 * 1024 + 1);
    if (bytes.size() > 16 * 1024 * 1024)
        throw ReportTemplateError(QDir::toNativeSeparators(path), 0, {}, QStringLiteral("Слишком большой файл шаблона"));
    // Messages show the path with native separators, and pictures are looked up in the template
    // file's own folder.
    return TemplateParser(bytes, QDir::toNativeSeparators(path), QFileInfo(path).absolutePath()).run();
}

ReportTemplate ReportTemplateReader::readText(const QString &xml, const QString &fileName, const QString &folder)
{
    // The caller chooses the name used in messages and the folder used for pictures.
    return TemplateParser(xml, fileName, folder).run();
}

} // namespace zxf
