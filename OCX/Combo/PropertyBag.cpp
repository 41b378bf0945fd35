#include "PropertyBag.h"

PropertyBag::~PropertyBag() = default;

QVariant MemoryPropertyBag::readProperty(const QString& key, const QVariant& defaultValue) const
{
    return m_values.value(key, defaultValue);
}

void MemoryPropertyBag::writeProperty(const QString& key, const QVariant& value)
{
    if (!m_values.contains(key))
        m_order.append(key);
    m_values.insert(key, value);
}
