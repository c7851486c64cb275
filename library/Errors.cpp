/*
 * Gives TError's destructor its defaulted, out-of-line definition.
 */
#include "library/Errors.h"

TError::~TError() = default;
