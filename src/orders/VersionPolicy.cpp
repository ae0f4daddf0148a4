/*
 * Implements the two version policies. One passes each question and warning to the program's
 * confirmation box and warning box. The other records both texts for the caller and answers the
 * conversion question with the value it was built with.
 */
#include "VersionPolicy.h"

#include "core/Messages.h"

namespace zxf {

bool MessageBoxVersionPolicy::confirmConversion(const QString &question)
{
    return AskConfirm(question);
}

void MessageBoxVersionPolicy::refuseNewerVersion(const QString &warning)
{
    ShowWarning(warning);
}

bool FixedVersionPolicy::confirmConversion(const QString &question)
{
    m_question = question;
    return m_convert;
}

void FixedVersionPolicy::refuseNewerVersion(const QString &warning)
{
    m_warning = warning;
}

} // namespace zxf
