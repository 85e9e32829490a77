#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The writes a save makes, in the order it makes them, for the tests of the
// order in which saves take their locks: each row written into a watched
// table leaves a line in the table ESCRITURAS.
namespace BitacoraEscrituras {

// A watched table: its event ("INSERT", "UPDATE") and the line each row
// leaves, an SQL expression over NEW that both engines read alike
// ("'ALTA ' || NEW.ARTICULO").
struct Vigilada {
    QString tabla;
    QString evento;
    QString linea;
};

// Made on the main connection, for the rest of the case.
bool Vigilar(const QList<Vigilada> &vigiladas);

// The stock rows: "ALTA warehouse code" for a row made, "EXISTENCIA
// warehouse code" for a row changed.
QList<Vigilada> Existencias();

// A line of the test's own, between the save's.
bool Anotar(const QString &linea);

// The lines so far, in order.
QStringList Lineas();

} // namespace BitacoraEscrituras
