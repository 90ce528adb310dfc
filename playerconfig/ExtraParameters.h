#pragma once
#include "shell/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

// The extra parameters dialog's seven keys of Config.txt: OMON with the
// bridge-mode switch INVR that locks it, MOMD, and the infrared sensor's
// PYDT, PYDL, TAPL and RSPL. The lists hold positions; -1 is a list with
// nothing selected (a stored value that names no item of OMON, PYDT, MOMD or
// RSPL one below the first).
class ExtraParameters {
public:
    // The values the PYDL and TAPL items carry, in list order.
    static const QList<int>& sensorDelayValues();    // PYDL
    static const QList<int>& sensorTimeValues();     // TAPL
    static constexpr int kSensorRepeatItems = 50;    // RSPL 1..50

    // The dialog's load: every list on its first item, then the stored keys
    // (see the load rules of each list), then bridge mode from INVR, which
    // forces OMON to item 1 while on; finally the OMON position to restore
    // when bridge mode goes off is OMON's current one.
    static ExtraParameters read(const QString& projectFolder);

    // Save: OMON, INVR, PYDT, PYDL, TAPL, RSPL, MOMD in this order.
    OpResult write(const QString& projectFolder) const;

    // The texts written, in the order written.
    QList<QPair<QString, QString>> storedTexts() const;

    // A choice of OMON by the user or by code.
    void selectOmon(int position);
    // Ticking or clearing bridge mode: ticked forces OMON to item 1 and locks
    // it; cleared unlocks it and brings back the item chosen before.
    void setBridgeMode(bool on);
    // Bridge mode off, then every list on its first item. Nothing is written.
    void defaults();

    int omon() const { return m_omon; }
    bool omonEnabled() const { return !m_bridge; }
    bool bridgeMode() const { return m_bridge; }
    int lastOmon() const { return m_lastOmon; }

    // Positions in the lists.
    int pydt = 0;
    int pydl = 0;
    int tapl = 0;
    int rspl = 0;
    int momd = 0;

private:
    int m_omon = 0;
    bool m_bridge = false;
    int m_lastOmon = 0; // UltimoOMON
};

// Items of the lists as the dialog shows them (texts of window 019).
QStringList omonItems();
QStringList pydtItems();
QStringList pydlItems();
QStringList taplItems();
QStringList rsplItems();
QStringList momdItems();
