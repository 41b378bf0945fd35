#pragma once

#include "StationsModel.h"

#include <QGroupBox>
#include <array>

class Form;
class QLabel;
class QLineEdit;

// The parameters screen's frame of the preparation stations: each one's
// name and printer, and which station prepares each product group.
class StationsFrame : public QGroupBox
{
    Q_OBJECT
public:
    explicit StationsFrame(Form& form);

    void show(const StationBoxes& boxes);
    StationBoxes boxes() const;

private:
    std::array<QLineEdit*, PreparationStore::MaxStations> m_name{};
    std::array<QLineEdit*, PreparationStore::MaxStations> m_printer{};
    std::array<QLineEdit*, 10> m_group{};
    std::array<QLabel*, 10> m_groupName{};
    QStringList m_groupNames;
};
