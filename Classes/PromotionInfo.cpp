/*
 * Gives the class's virtual destructor its single out-of-line definition.
 */
#include "PromotionInfo.h"

PromotionInfo::~PromotionInfo() = default;
