#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zxf {

// The current user's settings store, standing in for the per-user registry hive: a tree of
// keys (paths such as "\SoftWare\Brenmar\Zorvex\Zavuvudiz380\DBConfig\QRT", names compared
// without regard to letter case, sub-keys kept in creation order) holding typed values.
// It lives in one JSON file (ZXF_USER_STORE names another one). Every change is a
// transaction on that file: take the lock file, read the file afresh, apply the change,
// write it atomically, release the lock, so two running programs never lose each other's
// values. A damaged file raises zxf::Error and is never overwritten.
class UserStore
{
public:
    enum class ValueType { None, String, Integer, Binary };

    // The store of the file ZXF_USER_STORE names, or of the user's config folder.
    static QString defaultFilePath();
    explicit UserStore(QString filePath = defaultFilePath());

    const QString &filePath() const { return m_filePath; }

    bool keyExists(const QString &key) const;
    // Creates the key with all missing parents (nothing happens when it exists).
    void createKey(const QString &key);
    bool deleteKey(const QString &key);
    // Sub-key names in creation order; empty when the key does not exist.
    QStringList subKeys(const QString &key) const;
    QStringList valueNames(const QString &key) const;

    ValueType valueType(const QString &key, const QString &name) const;
    bool valueExists(const QString &key, const QString &name) const { return valueType(key, name) != ValueType::None; }

    // Reads raise zxf::Error when the key or value is missing or the value has another type,
    // as the registry does.
    QString readString(const QString &key, const QString &name) const;
    int readInteger(const QString &key, const QString &name) const;
    bool readBool(const QString &key, const QString &name) const; // an integer value, non-zero is true
    QByteArray readBinary(const QString &key, const QString &name) const;

    // Writes create the key when missing.
    void writeString(const QString &key, const QString &name, const QString &value);
    void writeInteger(const QString &key, const QString &name, int value);
    void writeBool(const QString &key, const QString &name, bool value);
    void writeBinary(const QString &key, const QString &name, const QByteArray &value);
    bool deleteValue(const QString &key, const QString &name);

private:
    QString m_filePath;
};

} // namespace zxf
