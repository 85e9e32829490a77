#pragma once

#include "core/base/Decimal.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// A serial number handed over: the serial (or "S/N"), the document line it
// was captured for and that line's article.
struct SerieSurtida {
    QString serie;
    qint32 partida = 0;
    QString articulo;
};

// The records a line needs: one per unit of a whole quantity, one for a
// fractional quantity (it is handed over as one piece), none for a
// quantity of 0 or less.
qint32 RegistrosNecesarios(const Decimal &cantidad);

// The most characters a serial keeps: the width of its column.
inline constexpr int LargoSerie = 200;

// The delivery of one document while it is captured: the delivery dialog
// owns it and lends it to the serial dialog of each line. The list holds
// only the records of accepted lines.
struct EstadoSurtimiento {
    QList<SerieSurtida> SeriesSurtimiento;
    qint32 NumSeriesSurtimiento = 0;
    // Rows of the serial dialog open now.
    qint32 NumSeriesPartida = 0;
    // The records the document needs: the sum over its lines.
    qint32 CantidadTotalSurtimiento = 0;

    void Inicializar();
    // A line's records, accepted in its serial dialog.
    void AgregarPartida(const QList<SerieSurtida> &series);
    // Every line has its records: the delivery may be stored.
    bool Completo() const { return NumSeriesSurtimiento == CantidadTotalSurtimiento; }
};

// The rows the serial dialog captures for one line, kept apart from the
// document's list until they are accepted.
class CapturaSeries {
public:
    // What the dialog allows: anything while empty; once a serial was
    // added, only serials ("Surtir S/N" stays off even after every row is
    // deleted); once "S/N" was chosen, nothing but accepting or leaving.
    enum class Modo { Vacia, ConSeries, SinSeries };

    struct Fila {
        qint32 numero = 0; // kept after a deletion: numbers may repeat
        QString serie;
    };

    CapturaSeries(qint32 partida, const QString &articulo, const Decimal &cantidad);

    // The text trimmed (and cut to the column's width) as one more row;
    // false, adding nothing, when it is blank or the line is complete.
    bool Agregar(const QString &texto);
    // The rows the line needs, each "S/N"; false when not allowed.
    bool SurtirSinSerie();
    // Removes row 'indice' (from 0); false when there is no such row.
    bool Borrar(int indice);
    // The rows are exactly what the line needs.
    bool PuedeAceptar() const { return m_necesarios > 0 && m_filas.size() == m_necesarios; }

    Modo modo() const { return m_modo; }
    qint32 Necesarios() const { return m_necesarios; }
    const QList<Fila> &Filas() const { return m_filas; }
    // The rows as the document's records.
    QList<SerieSurtida> Registros() const;

private:
    qint32 m_partida;
    QString m_articulo;
    qint32 m_necesarios;
    Modo m_modo = Modo::Vacia;
    QList<Fila> m_filas;
};
