#include "PasosEsquema.h"

#include "BloqueEsquema.h"
#include "Conexion.h"
#include "Consulta.h"
#include "Contadores.h"
#include "CrearBaseDeDatos.h"
#include "EsquemaInicial.h"

using namespace Qt::StringLiterals;

namespace {

// The serial numbers delivered with sold lines. Written in mixed case, as
// the fulfilment windows name it; the probes ignore letter case.
DefTabla TablaDetaMovtosSerie()
{
    return {u"DetaMovtosSerie"_s,
            {
                {u"Almacen"_s, u"VARCHAR(50) NOT NULL"_s},
                {u"Concepto"_s, u"VARCHAR(20) NOT NULL"_s},
                {u"Movimiento"_s, u"INT NOT NULL"_s},
                {u"SerieRef"_s, u"VARCHAR(50) NOT NULL"_s},
                {u"Partida"_s, u"int NOT NULL"_s},
                {u"NumSerie"_s, u"varchar(200) NOT NULL"_s},
                {u"Articulo"_s, u"VARCHAR(100) NOT NULL"_s},
                {u"PartidaDetSer"_s, u"int NOT NULL"_s},
                {u"QUIEN"_s, u"VARCHAR(50) NOT NULL"_s},
                {u"QUE"_s, u"varchar(10) NOT NULL"_s},
                {u"CUANDO"_s, u"datetime NOT NULL"_s},
                {u"DONDE"_s, u"varchar(20) NOT NULL"_s},
            },
            {}};
}

DefTabla TablaInicial(const QString &nombre)
{
    for (const DefTabla &tabla : EsquemaInicial::Tablas())
        if (tabla.nombre == nombre)
            return tabla;
    return {nombre, {}, {}};
}

// The airtime tables as the structure update makes them: those of a new
// database, but for the carrier name, which an upgraded database has always
// kept at 50 characters.
QList<DefTabla> TablasTiempoAire()
{
    DefTabla companias = TablaInicial(u"COMPANIAS"_s);
    for (DefColumna &columna : companias.columnas)
        if (columna.nombre == u"DESCRIPCION")
            columna.tipo = u"varchar(50)"_s;
    return {companias, TablaInicial(u"VENTATIEMPO"_s), TablaInicial(u"DEPOSITO"_s)};
}

// The one service article an upgraded database has beyond those of a new
// one: the same row as the others, under its own code and description.
FilaInicial ArticuloServicioCierto()
{
    FilaInicial fila = EsquemaInicial::ArticulosServicio().first();
    for (auto &[columna, valor] : fila.valores) {
        if (columna == u"ARTICULO")
            valor = u"SERV-CIERTO"_s;
        else if (columna == u"DESCRIPCION")
            valor = u"RECARGA DE TIEMPO AIRE CIERTO"_s;
    }
    return fila;
}

// Adds a column and gives every existing row its value; the rows are
// changed only when the column is known to have been missing, so that a
// column some earlier run already added keeps what the windows wrote.
void AgregarColumnaConValor(BloqueEsquema &b, const QString &tabla, const QString &columna,
                            const QString &tipo, const QVariant &valor, bool faltaba)
{
    b.AgregarColumna(tabla, columna, tipo);
    if (faltaba)
        b.ModificarFilas(u"UPDATE "_s + tabla + u" SET "_s + columna + u" = ?"_s, {valor});
}

bool ColumnaFaltaConfirmada(const QSqlDatabase &db, const QString &tabla, const QString &columna)
{
    const SondaColumna sonda = Dialecto::De(db).ProbarColumna(db, tabla, columna);
    return sonda.ok && !sonda.existe;
}

bool ArticuloExiste(const QSqlDatabase &db, const QVariant &codigo, bool &existe)
{
    Consulta q(db, u"SELECT 1 FROM ARTICULOS WHERE ARTICULO = ?"_s);
    q << codigo;
    if (!q.Ejecutar())
        return false;
    existe = q.Siguiente();
    return true;
}

void AgregarColumnas(const QString &tabla, const QString &columnaProbada,
                     const QList<QPair<QString, QString>> &columnas)
{
    BloqueEsquema b;
    b.ProbarColumna(tabla, columnaProbada);
    if (b.Falta())
        for (const auto &[columna, tipo] : columnas)
            b.AgregarColumna(tabla, columna, tipo);
}

void BloqueTiempoAire(const QSqlDatabase &db)
{
    BloqueEsquema b(db);
    b.ProbarTabla(u"COMPANIAS"_s);
    if (!b.Falta())
        return;
    const QList<DefTabla> tablas = TablasTiempoAire();
    b.CrearTabla(tablas.at(0));
    // The seeds belong to a table this block has just made: a COMPANIAS
    // that another workstation created meanwhile is not seeded twice.
    const bool companiasCreada = !b.HayFallo();
    b.CrearTabla(tablas.at(1));
    b.CrearTabla(tablas.at(2));
    if (!b.FaltaConfirmada() || !companiasCreada)
        return;
    for (const FilaInicial &fila : EsquemaInicial::FilasCompanias())
        b.InsertarFila(fila);
    // Only the codes that are missing, so that an upgraded database that
    // already sells under them does not get a second copy of each.
    if (!Zorvat::InsertarArticulosServicio(db, nullptr))
        return;
    const FilaInicial cierto = ArticuloServicioCierto();
    bool existe = false;
    if (ArticuloExiste(db, u"SERV-CIERTO"_s, existe) && !existe)
        b.InsertarFila(cierto);
}

void BloqueSellos()
{
    BloqueEsquema b;
    b.ProbarColumna(u"DATOSELECTRONICA"_s, u"SELLOSAT"_s);
    // A MAX column (length -1) already holds every seal: it is wide, not short.
    const bool corta = b.TipoSondeado().compare(u"varchar"_s, Qt::CaseInsensitive) == 0 &&
                       b.LongitudSondeada() >= 0 && b.LongitudSondeada() < 5000;
    // Unknown when the probe failed: the widening is attempted, and it still
    // leaves alone any column already at 8000 characters or wider.
    if (b.SondaOk() && (b.Falta() || !corta))
        return;
    for (const QString &columna : {u"SELLOSAT"_s, u"SELLO"_s, u"TIMBRADO"_s, u"CERTIFICADO"_s})
        b.AmpliarColumna(u"DATOSELECTRONICA"_s, columna, u"VARCHAR(8000)"_s);
}

} // namespace

namespace ModEstandar {

void ActualizarEstructuraBD()
{
    const QSqlDatabase db = ConexionPrincipal();

    // Users keep their accounts: an older table only gains the permission
    // columns, and nothing runs when the probe cannot tell.
    (void)ReconstruirTablaUsuarios(db);

    AgregarColumnas(u"CLIENTES"_s, u"OBSERVACIONES"_s,
                    {{u"OBSERVACIONES"_s, u"VARCHAR(500)"_s}, {u"TELEFONO"_s, u"VARCHAR(10)"_s}});
    AgregarColumnas(
        u"PROVEEDORES"_s, u"OBSERVACIONES"_s,
        {{u"PLAZO"_s, u"INT"_s}, {u"CORREO"_s, u"VARCHAR(500)"_s}, {u"OBSERVACIONES"_s, u"VARCHAR(500)"_s}});
    AgregarColumnas(u"CAJA"_s, u"QUIEN"_s, {{u"QUIEN"_s, u"VARCHAR(20)"_s}});
    AgregarColumnas(u"PAGOS"_s, u"SUCURSAL"_s, {{u"SUCURSAL"_s, u"VARCHAR(10)"_s}, {u"ALMACEN"_s, u"INT"_s}});

    {
        BloqueEsquema b(db);
        b.ProbarTabla(u"DETAMOVTOSSERIE"_s);
        b.RevisarConexion(
            u"Ha ocurrio un Error al procesar la conexion a VELDRANO para el Create Table DetaMovtosSerie"_s,
            u"Kantelo"_s);
        if (b.Falta())
            b.CrearTabla(TablaDetaMovtosSerie());
        b.RevisarCierre(u"Ha ocurrio un Error al procesar el Create Table"_s, u"ZORVATFACF"_s);
    }

    {
        BloqueEsquema b(db);
        b.ProbarColumna(u"ARTICULOS"_s, u"NUMSERIE"_s);
        if (b.Falta())
            AgregarColumnaConValor(b, u"ARTICULOS"_s, u"NUMSERIE"_s, u"INT"_s, 1, b.FaltaConfirmada());
        b.RevisarCierre(u"Ha ocurrio un Error al procesar el Alter Table ARTICULOS para NUMSERIE"_s,
                        u"Kantelo"_s);
    }

    {
        BloqueEsquema b(db);
        b.ProbarColumna(u"FACTURAS"_s, u"SURTIDO"_s);
        if (b.Falta()) {
            // Only FACTURAS is probed: the tickets' own column is looked at
            // before their rows are reset, in case it came from an earlier run.
            const bool ticketSinSurtido =
                b.FaltaConfirmada() && ColumnaFaltaConfirmada(db, u"TICKET"_s, u"SURTIDO"_s);
            AgregarColumnaConValor(b, u"FACTURAS"_s, u"SURTIDO"_s, u"INT"_s, 0, b.FaltaConfirmada());
            AgregarColumnaConValor(b, u"TICKET"_s, u"SURTIDO"_s, u"INT"_s, 0, ticketSinSurtido);
        }
        b.RevisarCierre(u"Ha ocurrio un Error al procesar el Alter Table FACTURAS para SURTIDO"_s,
                        u"Kantelo"_s);
    }

    {
        BloqueEsquema b(db);
        b.ProbarColumna(u"DETFAC"_s, u"COSTO"_s);
        if (b.Falta())
            for (const QString &tabla : {u"DETFAC"_s, u"DETNCRED"_s, u"DETCOT"_s, u"DETTICKET"_s})
                b.AgregarColumna(tabla, u"COSTO"_s, u"MONEY"_s);
    }

    AgregarColumnas(u"ARTICULOS"_s, u"CUENTACONTABLE"_s, {{u"CUENTACONTABLE"_s, u"VARCHAR(20)"_s}});
    AgregarColumnas(u"VARSIS"_s, u"USUARIOREC"_s,
                    {{u"USUARIOREC"_s, u"VARCHAR(100)"_s}, {u"PASSWORDREC"_s, u"VARCHAR(100)"_s}});
    AgregarColumnas(u"USUARIOS"_s, u"PRECARGA"_s, {{u"PRECARGA"_s, u"INT"_s}});

    BloqueTiempoAire(db);
    // The claim and the provider order of a top-up being sent.
    AgregarColumnas(u"VENTATIEMPO"_s, u"IDORDEN"_s,
                    {{u"IDORDEN"_s, u"varchar(50)"_s},
                     {u"EQUIPOENVIO"_s, u"varchar(50)"_s},
                     {u"FECHAENVIO"_s, u"datetime"_s},
                     {u"CLAVEENVIO"_s, u"varchar(40)"_s}});
    BloqueSellos();
    // A stamped CFDI is kept byte for byte as it was issued.
    AgregarColumnas(u"DATOSELECTRONICA"_s, u"XMLEMITIDO"_s, {{u"XMLEMITIDO"_s, u"image"_s}});
    // A payment line names the branch of the invoice it paid; older lines
    // keep matching by series and folio.
    AgregarColumnas(u"DETPAGOS"_s, u"SUCURSALDOC"_s, {{u"SUCURSALDOC"_s, u"varchar(10)"_s}});

    {
        BloqueEsquema b(db);
        b.ProbarTabla(Contadores::Tabla().nombre);
        if (b.Falta())
            b.CrearTabla(Contadores::Tabla());
    }
}

} // namespace ModEstandar
