#pragma once

#include <QString>

namespace zxf {

// Who answers the questions a file read asks about its format version: the desktop program
// shows the message boxes, the command-line tool follows its options.
class VersionPolicy
{
public:
    virtual ~VersionPolicy() = default;
    // An older file must be converted to be read; true lets the read go on.
    virtual bool confirmConversion(const QString &question) = 0;
    // The file comes from a newer program; the read stops after this.
    virtual void refuseNewerVersion(const QString &warning) = 0;
};

// The message boxes of the program: the confirmation box and the warning box.
class MessageBoxVersionPolicy final : public VersionPolicy
{
public:
    bool confirmConversion(const QString &question) override;
    void refuseNewerVersion(const QString &warning) override;
};

// A fixed answer to the conversion question; both texts are kept for the caller.
class FixedVersionPolicy final : public VersionPolicy
{
public:
    explicit FixedVersionPolicy(bool convert) : m_convert(convert) {}
    bool confirmConversion(const QString &question) override;
    void refuseNewerVersion(const QString &warning) override;

    const QString &lastQuestion() const { return m_question; }
    const QString &lastWarning() const { return m_warning; }

private:
    bool m_convert;
    QString m_question;
    QString m_warning;
};

} // namespace zxf
