/*
 * Writes the request record as a fixed JSON text by string concatenation, with small helpers that
 * quote and escape text values and leave integers bare.
 */
#include "signalis/RequestDTO.h"

namespace zxf {

namespace {

// Escapes before adding the surrounding quotes, so a quote inside the text never ends the value.
QString Quoted(const QString &text) { return u'"' + TRequestDTO::JsonEscape(text) + u'"'; }

// Puts the key in quotes and appends the value as given, so callers pass either an already quoted
// text or a number: IntMember("groupid", 7) gives "groupid":7.
QString Member(const char *key, const QString &quotedOrNumber)
{
    return u'"' + QLatin1String(key) + QLatin1String("\":") + quotedOrNumber;
}

QString TextMember(const char *key, const QString &text) { return Member(key, Quoted(text)); }
QString IntMember(const char *key, qint32 value) { return Member(key, QString::number(value)); }

} // namespace

QString TRequestDTO::JsonEscape(const QString &text)
{
    QString result;
    // The reserve is only a starting size, and escapes grow the string past it.
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\n': result += QLatin1String("\\n"); break;
        case u'\r': result += QLatin1String("\\r"); break;
        case u'"': result += QLatin1String("\\\""); break;
        case u'\\': result += QLatin1String("\\\\"); break;
        default: result += c;
        }
    }
    return result;
}

// Member order is fixed and enumerations go out by their names, so a current_event of
// teOpenSession appears as "current_event":"teOpenSession".
QString TRequestDTO::RequestToJSON() const
{
    const TRegDataDTO &r = reg_data;
    const TFeedBackDTO &f = feedback;
    // The blanks before "phone" and "ip" are part of the text the service has always seen.
    return u'{' + Member("current_event", Quoted(EnumName(current_event)))
         + QLatin1String(",\"reg_data\":{") + TextMember("sessionid", r.sessionid) + u','
         + TextMember("license", r.license) + u',' + TextMember("licenseno", r.licenseno) + u','
         + IntMember("groupid", r.groupid) + u',' + IntMember("typelicense", r.typelicense) + u','
         + TextMember("product", r.product) + u','
         + TextMember("currentversion", r.currentversion) + u','
         + TextMember("versiondate", r.versiondate) + u','
         + IntMember("employeeid", r.employeeid) + u',' + TextMember("customer", r.customer)
         + u',' + TextMember("contact", r.contact) + u',' + TextMember("email", r.email)
         + QLatin1String(", ") + TextMember("phone", r.phone) + QLatin1String(", ")
         + TextMember("ip", r.ip) + u',' + TextMember("zorvexversions", r.zorvexversions) + u','
         + TextMember("vpnguid", r.vpnguid) + u',' + IntMember("vpnmode", r.vpnmode)
         + QLatin1String("},\"feedback\":{")
         + Member("TypeFeedback", Quoted(EnumName(f.typefeedback))) + u','
         + TextMember("Email", f.Email) + u',' + TextMember("Customer", f.Customer) + u','
         + TextMember("Name", f.Name) + u',' + TextMember("Phone", f.Phone) + u','
         + TextMember("News", f.News) + u',' + TextMember("Question", f.Question)
         + QLatin1String("}}");
}

} // namespace zxf
