#include "CommissionWriteOff.h"

void OpenCommissionWriteOff(const TillSelection&, std::function<void()>, QWidget*)
{
}
