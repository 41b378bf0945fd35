#pragma once

#include "AntevisarExport.h"

#include <QString>
#include <QVariantMap>

// Where a container keeps a control's persisted properties between loads:
// a key with a value, read with the default to take when the key is absent.
class ANTEVISAR_EXPORT PropertyBag
{
public:
    virtual ~PropertyBag();
    virtual QVariant readProperty(const QString& key, const QVariant& defaultValue) const = 0;
    virtual void writeProperty(const QString& key, const QVariant& value) = 0;
};

// A bag in memory, for containers that store the values themselves.
class ANTEVISAR_EXPORT MemoryPropertyBag final : public PropertyBag
{
public:
    MemoryPropertyBag() = default;
    explicit MemoryPropertyBag(const QVariantMap& values) : m_values(values), m_order(values.keys()) {}

    QVariant readProperty(const QString& key, const QVariant& defaultValue) const override;
    void writeProperty(const QString& key, const QVariant& value) override;

    // The keys in the order they were first written.
    QStringList keys() const { return m_order; }
    QVariantMap values() const { return m_values; }

private:
    QVariantMap m_values;
    QStringList m_order;
};
