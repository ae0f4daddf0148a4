/*
 * Keeps the user's settings tree in one JSON file. Parser turns the file's bytes into a Key tree
 * of StoredValue records and sub-keys, and toJson with serialize turn the tree back into bytes.
 * Every public read loads the whole file afresh through readTree and walks it with findKey. Every
 * change goes through transaction, which takes the lock file, reads the tree, lets a lambda edit
 * it and set changed, and writes the file back only then. Names are matched without regard to
 * letter case but kept as first written, and vectors keep creation order.
 */
#include "UserStore.h"

#include "Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include "core/RegularSaveFile.h"
#include <QStandardPaths>

#include <functional>
#include <vector>

// File layout: {"format": "zorvex-userstore", "version": 1, "root": KEY}, where
// KEY = {"name": ..., "values": [{"name", "type", "value"}...], "keys": [KEY...]}.
// Arrays, not objects, so the order of creation survives a round trip.

namespace zxf {

namespace {

// parseDocument checks both the format and the version, and serialize writes them; a file that
// differs in either is reported as damaged rather than read.
const QString kFormat = QStringLiteral("zorvex-userstore");
constexpr int kVersion = 1;
// transaction waits up to kLockTimeoutMs (10 s) for the lock before raising an error; a lock file
// older than kStaleLockMs (30 s) is treated as stale and can be taken over.
constexpr int kLockTimeoutMs = 10000;
constexpr int kStaleLockMs = 30000;

// Only the member that matches type carries data; the other two keep their defaults. parseValue
// rejects None, and the write methods never set it.
struct StoredValue
{
    QString name;
    UserStore::ValueType type = UserStore::ValueType::None;
    QString text;
    qint64 integer = 0;
    QByteArray binary;
};

// One node of the tree; the root's name is not used in paths. parseKey on reading and ensureKey on
// writing keep sibling key names unique without regard to case.
struct Key
{
    QString name;
    std::vector<StoredValue> values;
    std::vector<Key> keys;

    // Both lookups return pointers into the vectors, which stay valid only until the same vector
    // is grown or erased from.
    Key *child(const QString &childName)
    {
        for (auto &k : keys)
            if (k.name.compare(childName, Qt::CaseInsensitive) == 0)
                return &k;
        return nullptr;
    }
    StoredValue *value(const QString &valueName)
    {
        for (auto &v : values)
            if (v.name.compare(valueName, Qt::CaseInsensitive) == 0)
                return &v;
        return nullptr;
    }
};

// Only backslashes separate parts, and empty parts are dropped, so "\A\\B\" gives ["A", "B"]; ""
// and "\" give an empty list, which findKey and ensureKey take as the root.
QStringList splitPath(const QString &path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// These names are the "type" field in the file; None maps to an empty string.
QString typeName(UserStore::ValueType type)
{
    switch (type) {
    case UserStore::ValueType::String: return QStringLiteral("string");
    case UserStore::ValueType::Integer: return QStringLiteral("integer");
    case UserStore::ValueType::Binary: return QStringLiteral("binary");
    case UserStore::ValueType::None: break;
    }
    return QString();
}

// An exact, case-sensitive match against typeName; a missing or unknown name gives None, which
// parseValue then rejects.
UserStore::ValueType typeFromName(const QString &name)
{
    for (auto t : {UserStore::ValueType::String, UserStore::ValueType::Integer, UserStore::ValueType::Binary})
        if (typeName(t) == name)
            return t;
    return UserStore::ValueType::None;
}

// --- reading -------------------------------------------------------------------------------

class Parser
{
public:
    // The file path is kept only for error messages.
    explicit Parser(const QString &filePath) : m_filePath(filePath) {}

    // Each failed check throws through fail, so a damaged file never yields a partial tree. The
    // root's path for messages is "\".
    Key parseDocument(const QByteArray &bytes) const
    {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError)
            fail(QStringLiteral("%1 (позиция %2)").arg(error.errorString()).arg(error.offset));
        if (!doc.isObject())
            fail(QStringLiteral("ожидался объект JSON"));
        const QJsonObject top = doc.object();
        if (top.value(QLatin1String("format")).toString() != kFormat)
            fail(QStringLiteral("неизвестный формат"));
        if (top.value(QLatin1String("version")).toInt() != kVersion)
            fail(QStringLiteral("неизвестная версия формата"));
        return parseKey(top.value(QLatin1String("root")), QStringLiteral("\\"));
    }

private:
    // Being noreturn lets the parse methods call fail in place of a return value.
    [[noreturn]] void fail(const QString &why) const
    {
        throw Error(QStringLiteral("Файл пользовательских настроек %1 повреждён: %2")
                        .arg(QDir::toNativeSeparators(m_filePath), why));
    }

    // A missing "values" or "keys" field reads as an empty list, because toArray of an undefined
    // value is empty. A field that is present but is not an array counts as damage.
    Key parseKey(const QJsonValue &json, const QString &path) const
    {
        if (!json.isObject())
            fail(QStringLiteral("раздел %1 не является объектом").arg(path));
        const QJsonObject obj = json.toObject();
        Key key;
        key.name = obj.value(QLatin1String("name")).toString();
        const QJsonValue values = obj.value(QLatin1String("values"));
        const QJsonValue keys = obj.value(QLatin1String("keys"));
        if (!values.isUndefined() && !values.isArray())
            fail(QStringLiteral("значения раздела %1 не являются списком").arg(path));
        if (!keys.isUndefined() && !keys.isArray())
            fail(QStringLiteral("подразделы раздела %1 не являются списком").arg(path));
        for (const QJsonValue v : values.toArray())
            key.values.push_back(parseValue(v, path));
        for (const QJsonValue k : keys.toArray()) {
            // The path used in messages is built from the raw child name, before that name is
            // checked.
            Key child = parseKey(k, path + QLatin1Char('\\') + k.toObject().value(QLatin1String("name")).toString());
            // A child named "Config" after a sibling "config" fails here, as do an empty name and
            // a name with a backslash.
            if (child.name.isEmpty() || child.name.contains(QLatin1Char('\\')) || key.child(child.name))
                fail(QStringLiteral("недопустимое или повторное имя подраздела в %1").arg(path));
            key.keys.push_back(std::move(child));
        }
        return key;
    }

    // ok gathers all checks, so any failure gives the same message naming the value.
    StoredValue parseValue(const QJsonValue &json, const QString &path) const
    {
        const QJsonObject obj = json.toObject();
        StoredValue v;
        v.name = obj.value(QLatin1String("name")).toString();
        v.type = typeFromName(obj.value(QLatin1String("type")).toString());
        const QJsonValue value = obj.value(QLatin1String("value"));
        bool ok = json.isObject() && obj.value(QLatin1String("name")).isString();
        switch (v.type) {
        case UserStore::ValueType::String:
            ok = ok && value.isString();
            v.text = value.toString();
            break;
        case UserStore::ValueType::Integer:
            // The value must be an integral JSON number: for 5.5, toInteger falls back to 0, 0 !=
            // 5.5, and the value is rejected.
            ok = ok && value.isDouble() && value.toDouble() == double(value.toInteger());
            v.integer = value.toInteger();
            break;
        case UserStore::ValueType::Binary: {
            ok = ok && value.isString();
            // The text is taken as Latin-1 and decoded strictly, so stray characters count as
            // damage.
            auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
            ok = ok && bool(decoded);
            v.binary = *decoded;
            break;
        }
        // An unknown or missing type.
        case UserStore::ValueType::None:
            ok = false;
            break;
        }
        if (!ok)
            fail(QStringLiteral("недопустимое значение \"%1\" в разделе %2").arg(v.name, path));
        return v;
    }

    QString m_filePath;
};

// --- writing -------------------------------------------------------------------------------

QJsonObject toJson(const Key &key)
{
    QJsonArray values;
    for (const auto &v : key.values) {
        QJsonObject o{{QStringLiteral("name"), v.name}, {QStringLiteral("type"), typeName(v.type)}};
        switch (v.type) {
        case UserStore::ValueType::String: o.insert(QStringLiteral("value"), v.text); break;
        case UserStore::ValueType::Integer: o.insert(QStringLiteral("value"), v.integer); break;
        case UserStore::ValueType::Binary:
            o.insert(QStringLiteral("value"), QString::fromLatin1(v.binary.toBase64()));
            break;
        case UserStore::ValueType::None: break;
        }
        values.append(o);
    }
    QJsonArray keys;
    for (const auto &k : key.keys)
        keys.append(toJson(k));
    return {{QStringLiteral("name"), key.name}, {QStringLiteral("values"), values}, {QStringLiteral("keys"), keys}};
}

// The same format and version fields that parseDocument checks.
QByteArray serialize(const Key &root)
{
    const QJsonObject top{{QStringLiteral("format"), kFormat},
                          {QStringLiteral("version"), kVersion},
                          {QStringLiteral("root"), toJson(root)}};
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

QString nativePath(const QString &path) { return QDir::toNativeSeparators(path); }

// --- file access -----------------------------------------------------------------------------

Key readTree(const QString &filePath)
{
    // A missing file reads as an empty root, so reads find no keys, and the first write creates
    // the file.
    QFile file(filePath);
    if (!file.exists())
        return Key{};
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось прочитать файл пользовательских настроек %1: %2")
                        .arg(nativePath(filePath), file.errorString()));
    // Parse errors propagate as Error; nothing is written in that case.
    return Parser(filePath).parseDocument(file.readAll());
}

void writeTree(const QString &filePath, const Key &root)
{
    // The checks short-circuit in order: a failed open, a short write, or a failed commit each
    // throw with the file's error string.
    RegularSaveFile file(filePath);
    const QByteArray bytes = serialize(root);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Не удалось записать файл пользовательских настроек %1: %2")
                        .arg(nativePath(filePath), file.errorString()));
}

// One change under the lock: read afresh, apply, write when the change says so.
template<typename Apply>
auto transaction(const QString &filePath, Apply apply)
{
    // The folder must exist first, because the lock file is created next to the store file.
    const QFileInfo info(filePath);
    if (!QDir().mkpath(info.absolutePath()))
        throw Error(QStringLiteral("Не удалось создать папку %1").arg(nativePath(info.absolutePath())));
    // QLockFile unlocks on destruction, so the lock is released on return and when an exception
    // passes through.
    QLockFile lock(filePath + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(kLockTimeoutMs))
        throw Error(QStringLiteral("Файл пользовательских настроек %1 занят другой программой")
                        .arg(nativePath(filePath)));
    // If the read throws, apply never runs and a damaged file is left as it is.
    Key root = readTree(filePath);
    bool changed = false;
    auto result = apply(root, changed);
    // A lambda that leaves changed false, such as createKey on an existing key, leaves the file
    // untouched.
    if (changed)
        writeTree(filePath, root);
    return result;
}

// An empty path gives the root; the first missing part gives nullptr.
Key *findKey(Key &root, const QString &path)
{
    Key *key = &root;
    for (const auto &part : splitPath(path)) {
        key = key->child(part);
        if (!key)
            return nullptr;
    }
    return key;
}

// Missing parts are created with the spelling given, so a key keeps the case of its first
// creation. changed is set only when something is created.
Key &ensureKey(Key &root, const QString &path, bool &changed)
{
    Key *key = &root;
    for (const auto &part : splitPath(path)) {
        Key *next = key->child(part);
        if (!next) {
            key->keys.push_back(Key{part, {}, {}});
            next = &key->keys.back();
            changed = true;
        }
        key = next;
    }
    return *key;
}

} // namespace

// A non-empty ZXF_USER_STORE wins; an empty one is ignored.
QString UserStore::defaultFilePath()
{
    const QString fromEnv = qEnvironmentVariable("ZXF_USER_STORE");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // The organisation and application names are fixed: the command-line tool and the desktop
    // program must share one store whatever their own application names are.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // A fixed file below the generic config location, the same for every program that uses the
    // store.
    return base + QStringLiteral("/Brenmar/Zorvex/userstore.json");
}

UserStore::UserStore(QString filePath) : m_filePath(std::move(filePath)) {}

// Reads without the lock. "" and "\" always exist, because findKey returns the root for them.
bool UserStore::keyExists(const QString &key) const
{
    Key root = readTree(m_filePath);
    return findKey(root, key) != nullptr;
}

void UserStore::createKey(const QString &key)
{
    // The 0 only gives transaction a result type.
    transaction(m_filePath, [&](Key &root, bool &changed) {
        ensureKey(root, key, changed);
        return 0;
    });
}

// An empty path returns false, so the root can never be deleted. A deleted key takes all its
// values and sub-keys with it.
bool UserStore::deleteKey(const QString &key)
{
    const QStringList parts = splitPath(key);
    if (parts.isEmpty())
        return false;
    return transaction(m_filePath, [&](Key &root, bool &changed) {
        // The parent path joins all parts but the last; for "A\B" the parent is "A", and for "A"
        // it is the root.
        Key *parent = findKey(root, parts.mid(0, parts.size() - 1).join(QLatin1Char('\\')));
        if (!parent)
            return false;
        const auto it = std::find_if(parent->keys.begin(), parent->keys.end(), [&](const Key &k) {
            return k.name.compare(parts.last(), Qt::CaseInsensitive) == 0;
        });
        if (it == parent->keys.end())
            return false;
        parent->keys.erase(it);
        changed = true;
        return true;
    });
}

// Names are returned as stored, in the order they were created.
QStringList UserStore::subKeys(const QString &key) const
{
    Key root = readTree(m_filePath);
    QStringList names;
    if (const Key *k = findKey(root, key))
        for (const auto &child : k->keys)
            names << child.name;
    return names;
}

QStringList UserStore::valueNames(const QString &key) const
{
    Key root = readTree(m_filePath);
    QStringList names;
    if (const Key *k = findKey(root, key))
        for (const auto &v : k->values)
            names << v.name;
    return names;
}

// None when either the key or the value is missing.
UserStore::ValueType UserStore::valueType(const QString &key, const QString &name) const
{
    Key root = readTree(m_filePath);
    Key *k = findKey(root, key);
    const StoredValue *v = k ? k->value(name) : nullptr;
    return v ? v->type : ValueType::None;
}

namespace {

// Returns a copy, because the tree is local to this call.
StoredValue readValue(const QString &filePath, const QString &key, const QString &name,
                      UserStore::ValueType expected)
{
    Key root = readTree(filePath);
    Key *k = findKey(root, key);
    if (!k)
        throw Error(QStringLiteral("Раздел '%1' не найден").arg(key));
    const StoredValue *v = k->value(name);
    if (!v)
        throw Error(QStringLiteral("Значение '%1' не найдено в разделе '%2'").arg(name, key));
    if (v->type != expected)
        throw Error(QStringLiteral("Неверный тип данных для '%1'").arg(name));
    return *v;
}

// changed is set every time, so even writing an unchanged value rewrites the file. An existing
// value is replaced whole, so its type may change, for example from string to integer.
void writeValue(const QString &filePath, const QString &key, StoredValue value)
{
    transaction(filePath, [&](Key &root, bool &changed) {
        Key &k = ensureKey(root, key, changed);
        if (StoredValue *existing = k.value(value.name)) {
            value.name = existing->name; // the name keeps the case it was created with
            *existing = std::move(value);
        } else {
            k.values.push_back(std::move(value));
        }
        changed = true;
        return 0;
    });
}

} // namespace

QString UserStore::readString(const QString &key, const QString &name) const
{
    return readValue(m_filePath, key, name, ValueType::String).text;
}

// The value is stored as qint64 and narrowed to int here.
int UserStore::readInteger(const QString &key, const QString &name) const
{
    return int(readValue(m_filePath, key, name, ValueType::Integer).integer);
}

// The value must be of type Integer; a string "1" raises an error.
bool UserStore::readBool(const QString &key, const QString &name) const
{
    return readInteger(key, name) != 0;
}

QByteArray UserStore::readBinary(const QString &key, const QString &name) const
{
    return readValue(m_filePath, key, name, ValueType::Binary).binary;
}

void UserStore::writeString(const QString &key, const QString &name, const QString &value)
{
    StoredValue v;
    v.name = name;
    v.type = ValueType::String;
    v.text = value;
    writeValue(m_filePath, key, std::move(v));
}

void UserStore::writeInteger(const QString &key, const QString &name, int value)
{
    StoredValue v;
    v.name = name;
    v.type = ValueType::Integer;
    v.integer = value;
    writeValue(m_filePath, key, std::move(v));
}

void UserStore::writeBool(const QString &key, const QString &name, bool value)
{
    writeInteger(key, name, value ? 1 : 0);
}

void UserStore::writeBinary(const QString &key, const QString &name, const QByteArray &value)
{
    StoredValue v;
    v.name = name;
    v.type = ValueType::Binary;
    v.binary = value;
    writeValue(m_filePath, key, std::move(v));
}

// A missing key or value returns false without writing the file.
bool UserStore::deleteValue(const QString &key, const QString &name)
{
    return transaction(m_filePath, [&](Key &root, bool &changed) {
        Key *k = findKey(root, key);
        if (!k)
            return false;
        const auto it = std::find_if(k->values.begin(), k->values.end(), [&](const StoredValue &v) {
            return v.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it == k->values.end())
            return false;
        k->values.erase(it);
        changed = true;
        return true;
    });
}

} // namespace zxf
