/*
 * Defines TError's destructor out of line; every other member is inline or pure virtual.
 */
#include "library/core/Errors.h"

TError::~TError() = default;
