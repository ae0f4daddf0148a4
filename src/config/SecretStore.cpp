/*
 * Keeps one process-wide secret store pointer, which callers set and read without owning it.
 */
#include "SecretStore.h"

namespace zxf {

namespace {

SecretStore *g_store = nullptr;

} // namespace

void SetSecretStore(SecretStore *store)
{
    g_store = store;
}

SecretStore *CurrentSecretStore()
{
    return g_store;
}

} // namespace zxf
