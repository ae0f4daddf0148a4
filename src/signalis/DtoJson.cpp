/*
 * Turns the library's request, reply and URL records into JSON text and back, with one helper per
 * nested object. Writers open a JsonFormWriter in Request or Reply form, write the outer object
 * and each nested object under its member name, and return the text. Readers parse the text with
 * JsonFormReader::ParseObject and return none when that yields no object. Otherwise they fill a
 * default-constructed record member by member, and a nested object missing from the JSON leaves
 * that part of the record at its defaults. Every member name goes through F as a Latin-1 literal.
 */
#include "signalis/DtoJson.h"

#include "signalis/JsonFormReader.h"
#include "signalis/JsonFormWriter.h"

namespace zxf {

namespace {

// Names must be plain Latin-1 literals; every member name in this file is passed through here.
QString F(const char *fieldName) { return QLatin1String(fieldName); }

// Uses the same member names and kinds that ReadRegData reads, so a record written here reads back
// field for field; a name changed on one side must change on the other.
void WriteRegData(JsonFormWriter &w, const TRegDataDTO &r)
{
    w.beginObject(F("reg_data"));
    w.writeText(F("sessionid"), r.sessionid);
    w.writeText(F("license"), r.license);
    w.writeText(F("licenseno"), r.licenseno);
    w.writeInteger(F("groupid"), r.groupid);
    w.writeInteger(F("typelicense"), r.typelicense);
    w.writeText(F("product"), r.product);
    w.writeText(F("currentversion"), r.currentversion);
    w.writeText(F("versiondate"), r.versiondate);
    w.writeInteger(F("employeeid"), r.employeeid);
    w.writeText(F("customer"), r.customer);
    w.writeText(F("contact"), r.contact);
    w.writeText(F("email"), r.email);
    w.writeText(F("phone"), r.phone);
    w.writeText(F("ip"), r.ip);
    w.writeText(F("zorvexversions"), r.zorvexversions);
    w.writeText(F("vpnguid"), r.vpnguid);
    w.writeInteger(F("vpnmode"), r.vpnmode);
    w.endObject();
}

// These member names are capitalised, unlike reg_data's, and ReadFeedBack uses the same spelling;
// JSON names are case-sensitive.
void WriteFeedBack(JsonFormWriter &w, const TFeedBackDTO &f)
{
    w.beginObject(F("feedback"));
    // The enum goes out as its name from EnumName, not its number; ReadFeedBack maps it back with
    // FeedBackFromName.
    w.writeName(F("typefeedback"), EnumName(f.typefeedback));
    w.writeText(F("Email"), f.Email);
    w.writeText(F("Customer"), f.Customer);
    w.writeText(F("Name"), f.Name);
    w.writeText(F("Phone"), f.Phone);
    w.writeText(F("News"), f.News);
    w.writeText(F("Question"), f.Question);
    w.endObject();
}

void WriteUserData(JsonFormWriter &w, const TUserDataDTO &u)
{
    w.beginObject(F("user_data"));
    w.writeText(F("vpnStatusParam"), u.vpnStatusParam);
    w.writeText(F("hardNews"), u.hardNews);
    w.writeInteger(F("timerInterval"), u.timerInterval);
    w.endObject();
}

void WriteUpdateInfo(JsonFormWriter &w, const TUpdateInfoDTO &u)
{
    w.beginObject(F("update_info"));
    w.writeInteger(F("Id"), u.Id);
    w.writeText(F("version"), u.version);
    w.writeText(F("text"), u.text);
    w.writeText(F("url"), u.url);
    w.endObject();
}

// Shared by general_info and personal_info. Here each is a single summary object of a
// TResponseAPP_DTO, whereas the TResponseDTO that ReadResponseDTO fills holds lists of items under
// the same names.
void WriteSummary(JsonFormWriter &w, const char *fieldName, const TNewsSummaryDTO &s)
{
    w.beginObject(F(fieldName));
    w.writeBoolean(F("new_message"), s.new_message);
    w.writeInteger(F("grp"), s.grp);
    w.writeInteger(F("last_id"), s.last_id);
    w.writeText(F("last_title"), s.last_title);
    w.endObject();
}

// Mirrors WriteRegData name for name, filling a default-constructed record.
TRegDataDTO ReadRegData(const QJsonObject &object)
{
    const JsonFormReader r(object);
    TRegDataDTO d;
    r.readText(F("sessionid"), d.sessionid);
    r.readText(F("license"), d.license);
    r.readText(F("licenseno"), d.licenseno);
    r.readInteger(F("groupid"), d.groupid);
    r.readInteger(F("typelicense"), d.typelicense);
    r.readText(F("product"), d.product);
    r.readText(F("currentversion"), d.currentversion);
    r.readText(F("versiondate"), d.versiondate);
    r.readInteger(F("employeeid"), d.employeeid);
    r.readText(F("customer"), d.customer);
    r.readText(F("contact"), d.contact);
    r.readText(F("email"), d.email);
    r.readText(F("phone"), d.phone);
    r.readText(F("ip"), d.ip);
    r.readText(F("zorvexversions"), d.zorvexversions);
    r.readText(F("vpnguid"), d.vpnguid);
    r.readInteger(F("vpnmode"), d.vpnmode);
    return d;
}

TFeedBackDTO ReadFeedBack(const QJsonObject &object)
{
    const JsonFormReader r(object);
    TFeedBackDTO d;
    r.readName(F("typefeedback"), d.typefeedback, FeedBackFromName);
    r.readText(F("Email"), d.Email);
    r.readText(F("Customer"), d.Customer);
    r.readText(F("Name"), d.Name);
    r.readText(F("Phone"), d.Phone);
    r.readText(F("News"), d.News);
    r.readText(F("Question"), d.Question);
    return d;
}

TUserDataDTO ReadUserData(const QJsonObject &object)
{
    const JsonFormReader r(object);
    TUserDataDTO d;
    r.readText(F("vpnStatusParam"), d.vpnStatusParam);
    r.readText(F("hardNews"), d.hardNews);
    r.readInteger(F("timerInterval"), d.timerInterval);
    return d;
}

TUpdateInfoDTO ReadUpdateInfo(const QJsonObject &object)
{
    const JsonFormReader r(object);
    TUpdateInfoDTO d;
    r.readInteger(F("Id"), d.Id);
    r.readText(F("version"), d.version);
    r.readText(F("text"), d.text);
    r.readText(F("url"), d.url);
    return d;
}

// One news item; createAt is the only member in these records that is read as a date-time.
TInfoDTO ReadInfo(const QJsonObject &object)
{
    const JsonFormReader r(object);
    TInfoDTO d;
    r.readInteger(F("Id"), d.Id);
    r.readInteger(F("grp"), d.grp);
    r.readText(F("title"), d.title);
    r.readText(F("text"), d.text);
    r.readText(F("url"), d.url);
    r.readDateTime(F("createAt"), d.createAt);
    return d;
}

// A missing array gives an empty list. An element that is not an object becomes an empty
// QJsonObject through toObject and is read as an item with no members.
QList<TInfoDTO> ReadInfoList(const JsonFormReader &r, const char *fieldName)
{
    QList<TInfoDTO> items;
    if (const auto array = r.objectArray(F(fieldName))) {
        for (const QJsonValue &element : *array)
            items.append(ReadInfo(element.toObject()));
    }
    return items;
}

} // namespace

// Opens the unnamed outer object, writes reg_data, then current_event by name, then feedback, and
// closes it before taking the text; every beginObject needs its endObject before text().
QString WriteRequestForm(const TRequestDTO &request)
{
    JsonFormWriter w(JsonFormWriter::Form::Request);
    w.beginObject();
    WriteRegData(w, request.reg_data);
    w.writeName(F("current_event"), EnumName(request.current_event));
    WriteFeedBack(w, request.feedback);
    w.endObject();
    return w.text();
}

// The summaries follow the user data and update info, and init_event goes last as a top-level
// integer.
QString WriteReplyForm(const TResponseAPP_DTO &reply)
{
    JsonFormWriter w(JsonFormWriter::Form::Reply);
    w.beginObject();
    WriteUserData(w, reply.user_data);
    WriteUpdateInfo(w, reply.update_info);
    WriteSummary(w, "general_info", reply.general_info);
    WriteSummary(w, "personal_info", reply.personal_info);
    w.writeInteger(F("init_event"), reply.init_event);
    w.endObject();
    return w.text();
}

std::optional<TRequestDTO> ReadRequestDTO(const QString &text)
{
    // No object means none for the caller, and nothing below runs.
    const auto object = JsonFormReader::ParseObject(text);
    if (!object)
        return std::nullopt;
    const JsonFormReader r(*object);
    TRequestDTO request;
    // Both nested objects are optional: without them the request keeps a default TRegDataDTO or
    // TFeedBackDTO.
    if (const auto regData = r.object(F("reg_data")))
        request.reg_data = ReadRegData(*regData);
    r.readName(F("current_event"), request.current_event, RequestEventFromName);
    if (const auto feedback = r.object(F("feedback")))
        request.feedback = ReadFeedBack(*feedback);
    return request;
}

std::optional<TResponseDTO> ReadResponseDTO(const QString &text)
{
    const auto object = JsonFormReader::ParseObject(text);
    if (!object)
        return std::nullopt;
    const JsonFormReader r(*object);
    TResponseDTO response;
    if (const auto userData = r.object(F("user_data")))
        response.user_data = ReadUserData(*userData);
    if (const auto updateInfo = r.object(F("update_info")))
        response.update_info = ReadUpdateInfo(*updateInfo);
    // Both lists are read from arrays under these names and come back empty when the array is
    // absent.
    response.general_info = ReadInfoList(r, "general_info");
    response.personal_info = ReadInfoList(r, "personal_info");
    r.readInteger(F("init_event"), response.init_event);
    return response;
}

// A flat object of three addresses with no nested objects.
std::optional<TURL> ReadURL(const QString &text)
{
    const auto object = JsonFormReader::ParseObject(text);
    if (!object)
        return std::nullopt;
    const JsonFormReader r(*object);
    TURL list;
    r.readText(F("baseurl"), list.baseurl);
    r.readText(F("licensecontrol"), list.licensecontrol);
    r.readText(F("sendmessage"), list.sendmessage);
    return list;
}

} // namespace zxf
