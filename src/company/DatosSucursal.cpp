/*
 * Validates and saves a branch row of SUCURSALES, keeping its document series apart from one
 * another, from the tickets' series and from every series of the other branches. Guardar
 * normalises the entry and runs the checks that need no database. It then opens a transaction,
 * locks SUCURSALES where the dialect can, checks the number, its references when the number
 * changes and the other branches' series, and writes the row by insert or update before
 * confirming. The Columnas table, the rows from SentenciaSeries and the Series array share one
 * column order, so an index into one names the same series in the others.
 */
#include "DatosSucursal.h"

#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/EsquemaInicial.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"

using namespace Qt::StringLiterals;

namespace DatosSucursal {

namespace {

// Refusals of a pair that involves the payment series carry the CFDI title; all other pair
// refusals carry this one.
const QString TituloFac = u"ZORVATFAC Ingreso de Series Foliacion"_s;
const QString TituloCfdi = u"ZORVATCFDI Ingreso de Series Foliacion"_s;
const QString TituloDuplicada = u"Verificando Sucursales Duplicadas"_s;

// The pairs of one branch that must differ, in the order they are checked.
struct Par {
    Serie a;
    Serie b;
    const char16_t *texto;
    // Selects TituloCfdi instead of TituloFac as the refusal's title.
    bool pago;
};

// Only a non-empty first series is tested, so two blank series never clash; the first failing pair
// in this order is the one reported.
const Par Pares[] = {
    {NotaCredito, Factura, u"La Serie Factura y Serie Nota de Credito deben ser Diferentes", false},
    {NotaCargo, Factura, u"La Serie Factura y Serie Nota de Cargo deben ser Diferentes", false},
    {NotaDescuento, Factura, u"La Serie Factura y Serie Nota de Descuento deben ser Diferentes", false},
    {Parcialidad, Factura, u"La Serie Factura y Serie Parcialidad deben ser Diferentes", false},
    {NotaCargo, NotaCredito, u"La Serie de Nota de Credito y Serie Nota de Cargo deben ser Diferentes",
     false},
    {NotaDescuento, NotaCredito,
     u"La Serie de Nota de Credito y Serie Nota de Descuento deben ser Diferentes", false},
    {Parcialidad, NotaCredito, u"La Serie de Nota de Credito y Serie Parcialidad deben ser Diferentes",
     false},
    {NotaDescuento, NotaCargo, u"La Serie de Nota de  Cargo y Nota Descuento deben ser Diferentes", false},
    {Parcialidad, NotaCargo, u"La Serie de Nota de Cargo y Serie Parcialidad deben ser Diferentes", false},
    {Parcialidad, NotaDescuento, u"La Serie de Nota de Descuento y Serie Parcialidad deben ser Diferentes",
     false},
    {Pago, Factura, u"La Serie de Factura y Serie Pago deben ser Diferentes", true},
    {Pago, NotaCredito, u"La Serie Nota de Credito y Serie Pago deben ser Diferentes", true},
    {Pago, NotaCargo, u"La Serie Nota Cargo y Serie Pago deben ser Diferentes", true},
    {Pago, NotaDescuento, u"La Serie Nota de Descuento y Serie Pago deben ser Diferentes", true},
    // Quotes keep their tax rows by series and folio too, and a payment's
    // series names payments alone.
    {Cotizacion, Factura, u"La Serie Factura y Serie Cotizaciones deben ser Diferentes", false},
    {Cotizacion, NotaCredito, u"La Serie Nota de Credito y Serie Cotizaciones deben ser Diferentes", false},
    {Cotizacion, NotaCargo, u"La Serie Nota de Cargo y Serie Cotizaciones deben ser Diferentes", false},
    {Cotizacion, NotaDescuento, u"La Serie Nota de Descuento y Serie Cotizaciones deben ser Diferentes",
     false},
    {Cotizacion, Parcialidad, u"La Serie Parcialidad y Serie Cotizaciones deben ser Diferentes", false},
    {Pago, Cotizacion, u"La Serie Cotizaciones y Serie Pago deben ser Diferentes", true},
    {Pago, Parcialidad, u"La Serie Parcialidad y Serie Pago deben ser Diferentes", true},
};

// Each series column of SUCURSALES, in the order of Serie: the title of a
// refusal that concerns it and the kind of document its series names.
struct ColumnaSerie {
    const char16_t *columna;
    const char16_t *titulo;
    const char16_t *clase;
};

// Indexed by Serie; a row from FilasDeSeries holds column i at position i + 1, after the branch
// number.
const ColumnaSerie Columnas[NumSeries] = {
    {u"SERIEFACTURA", u"Series de Facturas", u"facturas"},
    {u"SERIENOTACREDITO", u"Series de Notas de Credito", u"notas de crédito"},
    {u"SERIENOTACARGO", u"Series de Notas de Cargo", u"notas de cargo"},
    {u"SERIENOTADESCUENTO", u"Series de Descuento", u"notas de descuento"},
    {u"SERIETRASLADO", u"Series de Parcialidades", u"parcialidades"},
    {u"SERIECOTIZACIONES", u"Series de Cotizaciones", u"cotizaciones"},
    {u"SERIEPAGO", u"Series de Pagos", u"recibos de pago"},
};

// The point of sale files its tickets, and their tax rows, under this series.
const QString SerieTickets = u"A"_s;

// The refusal for a series equal to SerieTickets, titled by the column it was typed in.
Rechazo RechazoTickets(int columna)
{
    return {u"La serie A es la de los tickets; escriba otra"_s, QString::fromUtf16(Columnas[columna].titulo)};
}

// The series column, other than 'propia', in which a branch's row (SUCURSAL,
// then the seven series) holds the normalised 'serie'; -1 when none does.
// With 'propia' -1 every column counts.
int ColumnaDeOtraClase(const QStringList &fila, int propia, const QString &serie)
{
    // Stops once the row runs out, so a short row yields -1 rather than an out-of-range read.
    // Stored values are trimmed and compared case-insensitively: for 'serie' "B" and a row {"2",
    // "F", "b ", …} with 'propia' 0, column 1 is returned.
    for (int columna = 0; columna < NumSeries && columna + 1 < fila.size(); ++columna)
        if (columna != propia && serie.compare(fila.at(columna + 1).trimmed(), Qt::CaseInsensitive) == 0)
            return columna;
    return -1;
}

Rechazo RechazoOtraSucursal(const QString &serie, const QStringList &fila, int columna)
{
    // Position 0 of the row is the other branch's number.
    return {u"Ya existe la serie: "_s + serie + u" en la Sucursal: "_s + fila.at(0),
            QString::fromUtf16(Columnas[columna].titulo)};
}

Rechazo RechazoOtraClase(const QString &serie, const QStringList &fila, int columna)
{
    return {u"La serie "_s + serie + u" ya es de "_s + QString::fromUtf16(Columnas[columna].clase) +
                u" en la sucursal "_s + fila.at(0),
            QString::fromUtf16(Columnas[columna].titulo)};
}

// SUCURSAL and the seven series columns of SUCURSALES, for a caller's
// conditions and order.
QString SentenciaSeries()
{
    QStringList columnas{u"SUCURSAL"_s};
    for (const ColumnaSerie &c : Columnas)
        columnas << QString::fromUtf16(c.columna);
    // Gives "SELECT SUCURSAL, SERIEFACTURA, …, SERIEPAGO FROM SUCURSALES"; callers append their
    // WHERE and ORDER BY.
    return u"SELECT "_s + columnas.join(u", "_s) + u" FROM SUCURSALES"_s;
}

// The rows of a run SentenciaSeries, NULL read as the empty text.
QList<QStringList> FilasDeSeries(Consulta &q)
{
    QList<QStringList> filas;
    while (q.Siguiente()) {
        QStringList fila;
        // Reads NumSeries + 1 values per row, the branch number and then each series, matching the
        // column list of SentenciaSeries.
        for (int i = 0; i <= NumSeries; ++i)
            fila << q.Valor(i).toString();
        filas << fila;
    }
    return filas;
}

// Reports the database error under the name of the window's save handler and ends the save as
// failed.
Resultado Fallo(QWidget *ventana, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(ventana, u"frmDatosSucursales.cmdGuardarSuc_Click"_s,
                                       ErrorManejado::De(error));
    return Resultado::Fallida;
}

Resultado Rechazar(const Rechazo &rechazo)
{
    Mensajes::Mostrar(rechazo.texto, rechazo.icono, Mensajes::Botones::Aceptar, rechazo.titulo);
    return Resultado::Rechazada;
}

} // namespace

QString NormalizarSerie(const QString &serie)
{
    return serie.trimmed().toUpper();
}

// Checks the normalised value, so " a " is refused too; the first such column names the refusal.
std::optional<Rechazo> SerieDeLosTickets(const Series &series)
{
    for (int columna = 0; columna < NumSeries; ++columna)
        if (NormalizarSerie(series[columna]) == SerieTickets)
            return RechazoTickets(columna);
    return std::nullopt;
}

// Compares the text exactly; Guardar passes series already normalised, so "f" and "F" clash there.
std::optional<Rechazo> ChoqueEntreSeries(const Series &series)
{
    for (const Par &par : Pares) {
        const QString &a = series[par.a];
        if (!a.trimmed().isEmpty() && a == series[par.b])
            return Rechazo{QString::fromUtf16(par.texto), par.pago ? TituloCfdi : TituloFac,
                           Mensajes::Icono::Informacion};
    }
    return std::nullopt;
}

// 'otras' comes from FilasDeSeries. Every non-empty own series is checked against every series
// column of each other row; the first hit, by row and then by own series in Serie order, is
// reported.
std::optional<Rechazo> ChoqueConOtrasSucursales(const Series &series, const QList<QStringList> &otras)
{
    for (const QStringList &fila : otras) {
        for (const QString &propia : series) {
            const QString serie = NormalizarSerie(propia);
            if (serie.isEmpty())
                continue;
            // Any kind: the output folder of a document is found by its
            // series alone, so a shared series would mix two branches' files.
            const int columna = ColumnaDeOtraClase(fila, -1, serie);
            if (columna >= 0)
                return RechazoOtraSucursal(serie, fila, columna);
        }
    }
    return std::nullopt;
}

// Returns nullopt with *error annotated when the column is unknown or the read fails, an empty
// string when the series is free, or else the refusal text. Only other kinds count: the same
// series in the same column of any branch, this one included, is not refused here.
std::optional<QString> RevisarSerieDocumento(const QString &columnaSerie, const QString &serie,
                                             ErrorBD *error)
{
    // Finds the Serie index of the column by name, case-insensitively; reaching NumSeries means
    // the name matched none.
    int propia = 0;
    while (propia < NumSeries &&
           columnaSerie.compare(QString::fromUtf16(Columnas[propia].columna), Qt::CaseInsensitive) != 0)
        ++propia;
    if (propia == NumSeries) {
        Anotar(error,
               ErrorBD::Rechazo(u"La columna "_s + columnaSerie + u" no es una serie de SUCURSALES"_s));
        return std::nullopt;
    }
    const QString buscada = NormalizarSerie(serie);
    // A blank series needs no read and is accepted.
    if (buscada.isEmpty())
        return QString();
    Consulta q(SentenciaSeries() + u" ORDER BY SUCURSAL"_s);
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return std::nullopt;
    }
    for (const QStringList &fila : FilasDeSeries(q)) {
        const int columna = ColumnaDeOtraClase(fila, propia, buscada);
        if (columna >= 0)
            return RechazoOtraClase(buscada, fila, columna).texto;
    }
    return QString();
}

// Lists the schema tables, SUCURSALES aside, that declare a SUCURSAL column and have it in this
// database. On a probe failure it returns an empty list, which a caller tells apart from having no
// tables only through *error.
QStringList TablasConSucursal(const QSqlDatabase &db, ErrorBD *error)
{
    const Dialecto &dialecto = Dialecto::De(db);
    QStringList tablas;
    for (const DefTabla &tabla : EsquemaInicial::Tablas()) {
        if (tabla.nombre.compare(u"SUCURSALES"_s, Qt::CaseInsensitive) == 0)
            continue;
        for (const DefColumna &columna : tabla.columnas) {
            if (columna.nombre.compare(u"SUCURSAL"_s, Qt::CaseInsensitive) != 0)
                continue;
            const SondaColumna sonda = dialecto.ProbarColumna(db, tabla.nombre, columna.nombre);
            if (!sonda.ok) {
                Anotar(error, sonda.error);
                return {};
            }
            // Only simple identifiers are kept, since SucursalReferida splices the name into its
            // SQL.
            if (sonda.existe && Dialecto::EsIdentificadorSimple(tabla.nombre))
                tablas << tabla.nombre;
            // The first SUCURSAL column of a table is enough; later ones are not probed.
            break;
        }
    }
    return tablas;
}

std::optional<bool> SucursalReferida(const QSqlDatabase &db, const QString &numero, ErrorBD *error)
{
    // A local error lets a failed probe be told from an empty list even when the caller passes no
    // 'error'.
    ErrorBD propio;
    const QStringList tablas = TablasConSucursal(db, &propio);
    if (propio.hay()) {
        Anotar(error, propio);
        return std::nullopt;
    }
    for (const QString &tabla : tablas) {
        // Table names come from the schema in code and are plain identifiers.
        Consulta q(db, u"SELECT COUNT(*) FROM "_s + tabla + u" WHERE SUCURSAL = ?"_s);
        q << numero;
        if (!q.Ejecutar() || !q.Siguiente()) {
            Anotar(error, q.Error());
            return std::nullopt;
        }
        // True at the first table with a matching row; the remaining tables are not read.
        if (q.Valor(0).toLongLong() > 0)
            return true;
    }
    return false;
}

// An empty 'numeroOriginal' inserts a new branch; otherwise the row stored under it is updated,
// possibly under a new number.
Resultado Guardar(QWidget *ventana, const Sucursal &entrada, const QString &numeroOriginal)
{
    // Works on a copy with the number trimmed and every series normalised, so the checks and the
    // stored row see the same values.
    Sucursal datos = entrada;
    datos.sucursal = datos.sucursal.trimmed();
    for (QString &serie : datos.series)
        serie = NormalizarSerie(serie);
    // These checks need no database and run before the transaction opens.
    if (auto tickets = SerieDeLosTickets(datos.series))
        return Rechazar(*tickets);
    if (auto choque = ChoqueEntreSeries(datos.series))
        return Rechazar(*choque);

    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const bool nueva = numeroOriginal.isEmpty();
    const bool renumerada = !nueva && datos.sucursal != numeroOriginal;

    Transaccion transaccion(db);
    if (!transaccion.Valida())
        return Fallo(ventana, transaccion.Error());
    // Two workstations saving branches at once would both pass the checks.
    const QString bloqueo = Dialecto::De(db).SentenciaBloquearTabla(u"SUCURSALES"_s);
    // An empty statement means the dialect offers no table lock, and the save goes on without one.
    if (!bloqueo.isEmpty()) {
        Consulta q(db, bloqueo);
        if (!q.Ejecutar())
            return Fallo(ventana, q.Error());
    }

    // Keeping the same number on an update needs no duplicate check, since the only row with it is
    // the one being saved.
    if (nueva || renumerada) {
        Consulta cuenta(db, u"SELECT COUNT(*) FROM SUCURSALES WHERE SUCURSAL = ?"_s);
        cuenta << datos.sucursal;
        if (!cuenta.Ejecutar() || !cuenta.Siguiente())
            return Fallo(ventana, cuenta.Error());
        if (cuenta.Valor(0).toLongLong() != 0)
            return Rechazar({u"El número de Sucursal ya existe, por Favor cambie el Número de Sucursal"_s,
                             TituloDuplicada});
    }
    if (renumerada) {
        // Folios run per branch and series: documents under the old number
        // would collide with the renumbered branch's new ones.
        ErrorBD error;
        // Any failure to probe or count ends the save as failed rather than allowing the
        // renumbering.
        const std::optional<bool> referida = SucursalReferida(db, numeroOriginal, &error);
        if (!referida)
            return Fallo(ventana, error);
        if (*referida)
            return Rechazar(
                {u"La Sucursal "_s + numeroOriginal +
                     u" tiene almacenes o documentos registrados, no es posible cambiar su número"_s,
                 TituloDuplicada});
    }

    // Excludes both the new number and the stored one, so the branch's own current series never
    // clash with themselves; a new branch binds its number twice.
    Consulta otras(db, SentenciaSeries() + u" WHERE SUCURSAL <> ? AND SUCURSAL <> ? ORDER BY SUCURSAL"_s);
    otras << datos.sucursal << (nueva ? datos.sucursal : numeroOriginal);
    if (!otras.Ejecutar())
        return Fallo(ventana, otras.Error());
    if (auto choque = ChoqueConOtrasSucursales(datos.series, FilasDeSeries(otras)))
        return Rechazar(*choque);

    // CUANDO takes the server's clock, not the workstation's.
    const QDateTime ahora = Dialecto::De(db).HoraServidor(db);
    // Matches 'columnas' entry by entry: 35 values in the same order, with RETIVA and RETISR
    // written as 0, QUE as "A" and RUTATRAS empty.
    const QVariantList valores = {
        datos.sucursal,
        datos.descripcion,
        datos.direccion,
        datos.colonia,
        datos.ciudad,
        datos.delegacion,
        datos.estado,
        datos.pais,
        datos.cp,
        datos.lada,
        datos.telefono,
        datos.telefono2,
        datos.fax,
        datos.series[Factura],
        datos.series[NotaCredito],
        datos.series[NotaCargo],
        datos.series[NotaDescuento],
        datos.series[Parcialidad],
        datos.series[Cotizacion],
        datos.iva,
        0,
        0,
        u"A"_s,
        ModEstandar::UsuarioSesion,
        ahora,
        ModEstandar::NombreEquipo,
        datos.regimen,
        datos.rutaFact,
        datos.rutaNcr,
        datos.rutaNca,
        datos.rutaNdc,
        QString(u""_s),
        datos.rutaCot,
        datos.series[Pago],
        datos.rutaPag,
    };
    // Built once; a column added here needs its value at the same position in 'valores'.
    static const QStringList columnas = {
        u"SUCURSAL"_s,
        u"DESCRIPCION"_s,
        u"DIRECCION"_s,
        u"COLONIA"_s,
        u"CIUDAD"_s,
        u"DELEGACION"_s,
        u"ESTADO"_s,
        u"PAIS"_s,
        u"CP"_s,
        u"LADA"_s,
        u"TELEFONO"_s,
        u"TELEFONO2"_s,
        u"FAX"_s,
        u"SERIEFACTURA"_s,
        u"SERIENOTACREDITO"_s,
        u"SERIENOTACARGO"_s,
        u"SERIENOTADESCUENTO"_s,
        u"SERIETRASLADO"_s,
        u"SERIECOTIZACIONES"_s,
        u"IVA"_s,
        u"RETIVA"_s,
        u"RETISR"_s,
        u"QUE"_s,
        u"QUIEN"_s,
        u"CUANDO"_s,
        u"DONDE"_s,
        u"REGIMEN"_s,
        u"RUTAFACT"_s,
        u"RUTANCR"_s,
        u"RUTANCA"_s,
        u"RUTANDC"_s,
        u"RUTATRAS"_s,
        u"RUTACOT"_s,
        u"SERIEPAGO"_s,
        u"RUTAPAG"_s,
    };

    // The update's trailing placeholder takes 'numeroOriginal', bound after every value.
    const QString sql = nueva ? Sentencias::Insertar(u"SUCURSALES"_s, columnas)
                              : Sentencias::Actualizar(u"SUCURSALES"_s, columnas) + u" WHERE SUCURSAL = ?"_s;
    Consulta escritura(db, sql);
    for (const QVariant &valor : valores)
        escritura << valor;
    if (!nueva)
        escritura << numeroOriginal;
    if (!escritura.Ejecutar())
        return Fallo(ventana, escritura.Error());
    // No row changed means no branch was stored under the original number; the save returns before
    // the commit.
    if (!nueva && escritura.query().numRowsAffected() == 0)
        return Rechazar({u"La Sucursal "_s + numeroOriginal + u" ya no existe"_s, TituloDuplicada});
    // Only here does the write become lasting; every earlier return leaves the transaction
    // unconfirmed.
    if (!transaccion.Confirmar())
        return Fallo(ventana, transaccion.Error());
    return Resultado::Guardada;
}

} // namespace DatosSucursal
