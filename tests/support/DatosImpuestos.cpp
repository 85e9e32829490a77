/*
 * Sets up and reads the tax tables the line tests use. PrepararImpuestos resets the counters,
 * makes sure TEMP_IMPUESTOS and IMPUESTOS exist, and empties them. The crear functions insert one
 * ImpuestoPrueba under a capture or a saved document. The readers select the same nine columns and
 * render each row as one space-joined string, matching what Fila builds for an expected row.
 */
#include "DatosImpuestos.h"

#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "FabricaArticulos.h"

#include "doclines/ContadoresDocumento.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"

using namespace Qt::StringLiterals;

namespace {

// The order must match Valores and the reader's indices: six columns read as text, then BASE,
// TASAOCUOTA and IMPORTE at indices 6 to 8.
const QString ColumnasFila = u"CONTROL, PARTIDA, ARTICULO, RETENCIONOTRASLADO, IMPUESTO, TIPOFACTOR, BASE, "
                             u"TASAOCUOTA, IMPORTE"_s;

QList<DefColumna> ColumnasImpuesto()
{
    // DESCRIPCIONIMPUESTO is created here; both inserts fill it with an empty string.
    return {{u"CONTROL"_s, u"int"_s},
            {u"PARTIDA"_s, u"int"_s},
            {u"ARTICULO"_s, u"varchar(25)"_s},
            {u"RETENCIONOTRASLADO"_s, u"varchar(10)"_s},
            {u"BASE"_s, u"decimal(19,6)"_s},
            {u"IMPUESTO"_s, u"varchar(50)"_s},
            {u"DESCRIPCIONIMPUESTO"_s, u"varchar(100)"_s},
            {u"TIPOFACTOR"_s, u"varchar(20)"_s},
            {u"TASAOCUOTA"_s, u"decimal(19,6)"_s},
            {u"IMPORTE"_s, u"decimal(19,6)"_s}};
}

bool CrearSiFalta(const QString &tabla, const QList<DefColumna> &previas)
{
    // An existing table is kept as it is, without checking its columns. A new one gets the
    // caller's key columns ahead of the tax columns.
    return HayTabla(tabla) || CrearTablaDePrueba({tabla, previas + ColumnasImpuesto(), {}});
}

QString Numero(const Consulta &consulta, int columna)
{
    // The value is read at 6 decimals and then normalised, so 0.160000 becomes "0.16" and
    // 16.000000 becomes "16".
    return ModEstandar::LeerImporte(consulta.Valor(columna), 6).Normalizado().Texto();
}

QStringList Filas(const QString &sql, const QVariantList &valores)
{
    Consulta consulta(sql);
    consulta.NumerosExactos();
    for (const QVariant &valor : valores)
        consulta << valor;
    QStringList filas;
    if (!consulta.Ejecutar()) {
        qWarning() << consulta.Error().descripcion();
        // A failed query returns the single entry "error", so a comparison fails instead of
        // matching an empty expectation.
        return {u"error"_s};
    }
    while (consulta.Siguiente())
        filas << QStringList{consulta.Valor(0).toString(), consulta.Valor(1).toString(), consulta.Valor(2).toString(),
                             consulta.Valor(3).toString(), consulta.Valor(4).toString(), consulta.Valor(5).toString(),
                             Numero(consulta, 6), Numero(consulta, 7), Numero(consulta, 8)}
                     .join(u' ');
    return filas;
}

QVariantList Valores(const ImpuestoPrueba &i)
{
    return {i.control, i.partida, i.articulo, i.tipo, i.impuesto, i.tipoFactor, i.base, i.tasa, i.importe};
}

} // namespace

void ReiniciarContadores()
{
    // Loops over every origin from Factura to Mostrador. Origins without a given counter return
    // null pointers, which are skipped.
    for (int origen = Origen::Factura; origen <= Origen::Mostrador; ++origen) {
        const ContadoresOrigen contadores = ContadoresDe(origen);
        for (qint32 *contador : {contadores.partidas, contadores.control, contadores.folioTemp,
                                 contadores.renglonesImpuestos})
            if (contador)
                *contador = 0;
    }
    // These two globals are not among the per-origin counters, so they are cleared separately.
    ModEstandar::FacturaGlobal = 0;
    ModEstandar::Opcion = 0;
}

bool PrepararImpuestos()
{
    // The counters and the login are set before any table work, so they hold even if a table step
    // fails.
    ReiniciarContadores();
    ModEstandar::UsuarioSesion = Login;
    return PrepararArticulos() &&
           CrearSiFalta(u"TEMP_IMPUESTOS"_s, {{u"FOLIO_Temp"_s, u"int"_s}, {u"QUIEN"_s, u"varchar(20)"_s}}) &&
           CrearSiFalta(u"IMPUESTOS"_s, {{u"SERIE"_s, u"varchar(10)"_s}, {u"FOLIO"_s, u"int"_s}}) &&
           Ejecutar(u"DELETE FROM TEMP_IMPUESTOS"_s) && Ejecutar(u"DELETE FROM IMPUESTOS"_s);
}

bool crearImpuestoTemporal(qint32 folio, const QString &quien, const ImpuestoPrueba &impuesto)
{
    // The eleven placeholders are folio, quien and the nine values of Valores.
    return Ejecutar(u"INSERT INTO TEMP_IMPUESTOS (FOLIO_Temp, QUIEN, "_s + ColumnasFila +
                        u", DESCRIPCIONIMPUESTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"_s,
                    QVariantList{folio, quien} + Valores(impuesto));
}

bool crearImpuestoGuardado(const QString &serie, qint32 folio, const QVariant &control, const ImpuestoPrueba &impuesto)
{
    QVariantList valores = Valores(impuesto);
    // The 'control' argument replaces impuesto.control. A null argument is bound as a typed int
    // null.
    valores[0] = control.isNull() ? QVariant(QMetaType::fromType<int>()) : control;
    return Ejecutar(u"INSERT INTO IMPUESTOS (SERIE, FOLIO, "_s + ColumnasFila +
                        u", DESCRIPCIONIMPUESTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"_s,
                    QVariantList{serie, folio} + valores);
}

QStringList FilasTemporales(qint32 folio, const QString &quien)
{
    // Ordering by CONTROL and PARTIDA gives one order on both engines.
    return Filas(u"SELECT "_s + ColumnasFila +
                     u" FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ? ORDER BY CONTROL, PARTIDA"_s,
                 {folio, quien});
}

QStringList FilasTemporalesDeLinea(qint32 folio, qint32 control, const QString &quien)
{
    return Filas(u"SELECT "_s + ColumnasFila +
                     u" FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ? AND CONTROL = ? ORDER BY PARTIDA"_s,
                 {folio, quien, control});
}

QStringList FilasGuardadas(const QString &serie, qint32 folio)
{
    return Filas(u"SELECT "_s + ColumnasFila +
                     u" FROM IMPUESTOS WHERE SERIE = ? AND FOLIO = ? ORDER BY CONTROL, PARTIDA"_s,
                 {serie, folio});
}

QString Fila(const ImpuestoPrueba &i)
{
    // Builds the same text as Filas. For example, a default ImpuestoPrueba gives "1 1  Traslado
    // 002 Tasa 100 0.16 16", where the empty articulo leaves two spaces.
    return QStringList{QString::number(i.control), QString::number(i.partida), i.articulo, i.tipo, i.impuesto,
                       i.tipoFactor, Decimal::Leer(i.base).Normalizado().Texto(),
                       Decimal::Leer(i.tasa).Normalizado().Texto(), Decimal::Leer(i.importe).Normalizado().Texto()}
        .join(u' ');
}
