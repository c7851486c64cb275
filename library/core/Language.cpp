/*
 * Keeps the interface language in one variable of this file; readers get the last value stored.
 */
#include "library/core/Language.h"

namespace {

TLanguage CurrentLanguage = lgEnglish;

}  // namespace

TLanguage Language()
{
    return CurrentLanguage;
}

void SetLanguage(TLanguage Value)
{
    CurrentLanguage = Value;
}
