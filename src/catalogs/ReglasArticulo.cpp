/*
 * Reads and writes an article's ARTICULOS row and its IMPUESTOS_ARTICULOS rows. Columnas fixes the
 * column list, and both the generated insert and update statements and EnlazarColumnas follow its
 * order, so all three must change together. Leer and LeerImpuestos map rows into DatosArticulo and
 * Impuesto. Guardar and Borrar run their statements inside one Transaccion that is confirmed only
 * after the last statement succeeds. A failed statement gives false or Resultado::Fallo, with the
 * error noted through Anotar.
 */
#include "ReglasArticulo.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace ReglasArticulo {

const QStringList &Columnas()
{
    // 26 columns, built once on the first call. A column added here needs its value bound at the
    // same position in EnlazarColumnas, or every later value lands in the wrong column.
    static const QStringList columnas = {
        u"ARTICULO"_s,       u"DESCRIPCION"_s,   u"UNIDAD"_s,         u"PRECIO"_s,         u"GRAVADO"_s,
        u"PGRAVADO"_s,       u"DESCRIPDESCUENTO"_s, u"PDESCUENTO"_s,  u"PRECIO2"_s,        u"PRECIO3"_s,
        u"PRECIO4"_s,        u"PRECIO5"_s,       u"PRECIO6"_s,        u"COSTOULTIMO"_s,    u"COSTOPROMEDIO"_s,
        u"COSTOACUMULADO"_s, u"UBICACION"_s,     u"MARCA"_s,          u"SECCION"_s,        u"TIPOARTICULO"_s,
        u"PRECIOCONIVA"_s,   u"NUMSERIE"_s,      u"CUENTACONTABLE"_s, u"CLAVEPRODSERV"_s,  u"CLAVEUNIDAD"_s,
        u"OBJETOIMP"_s};
    return columnas;
}

namespace {

void EnlazarColumnas(Consulta &q, const DatosArticulo &d)
{
    using ModEstandar::ValorSql;
    // Values are bound by position in Columnas order: precios[0] fills PRECIO between UNIDAD and
    // GRAVADO, and precios[1..5] fill PRECIO2..PRECIO6 after PDESCUENTO. Only the code and the two
    // SAT keys are trimmed; all other text is stored as entered.
    q << d.articulo.trimmed() << d.descripcion << d.unidad << ValorSql(d.precios[0]) << d.gravado
      << ValorSql(d.pgravado) << d.descripDescuento << ValorSql(d.pdescuento);
    for (int i = 1; i < 6; ++i)
        q << ValorSql(d.precios[i]);
    q << ValorSql(d.costoUltimo) << ValorSql(d.costoPromedio) << ValorSql(d.costoAcumulado) << d.ubicacion
      << d.marca << d.seccion << d.tipoArticulo << d.precioConIva << d.numSerie << d.cuentaContable
      << d.claveProdServ.trimmed() << d.claveUnidad.trimmed() << d.objetoImp;
}

QString Texto(const QVariant &v)
{
    // A NULL text column comes back as a null QString.
    return v.isNull() ? QString() : v.toString();
}

bool InsertarImpuesto(qint32 partida, const DatosArticulo &d, const Impuesto &i, ErrorBD *error)
{
    Consulta q(u"INSERT INTO IMPUESTOS_ARTICULOS (PARTIDA, IDARTICULO, ARTICULO, RETENCIONOTRASLADO, IMPUESTO, "
               u"TIPOFACTOR, TASAOCUOTA) VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
    // The row carries both the article's ID and its trimmed code. The rate is rounded to 6
    // decimals, the same precision LeerImpuestos reads back.
    q << partida << d.id << d.articulo.trimmed() << i.tipo << i.impuesto << i.factor
      << ModEstandar::ValorSql(i.tasa.Redondear(6));
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return false;
    }
    return true;
}

} // namespace

bool Leer(qint32 id, std::optional<DatosArticulo> *articulo, ErrorBD *error)
{
    articulo->reset();
    Consulta q(u"SELECT ID, "_s + Columnas().join(u", "_s) + u" FROM ARTICULOS WHERE ID = ?"_s);
    q.NumerosExactos() << id;
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return false;
    }
    // Finding no row is still success, with the optional left empty; only the first row is read.
    if (!q.Siguiente())
        return true;
    using ModEstandar::LeerImporte;
    DatosArticulo d;
    d.id = q.Valor(u"ID"_s).toInt();
    d.articulo = Texto(q.Valor(u"ARTICULO"_s));
    d.descripcion = Texto(q.Valor(u"DESCRIPCION"_s));
    d.unidad = Texto(q.Valor(u"UNIDAD"_s));
    d.precios[0] = LeerImporte(q.Valor(u"PRECIO"_s), 4);
    for (int i = 1; i < 6; ++i)
        d.precios[i] = LeerImporte(q.Valor(u"PRECIO"_s + QString::number(i + 1)), 4);
    d.gravado = q.Valor(u"GRAVADO"_s).toInt();
    d.pgravado = LeerImporte(q.Valor(u"PGRAVADO"_s), 4);
    // A NULL label defaults to "Descuento:". The integer columns read through toInt, so NULL gives
    // 0.
    d.descripDescuento = q.Valor(u"DESCRIPDESCUENTO"_s).isNull() ? u"Descuento:"_s
                                                                  : q.Valor(u"DESCRIPDESCUENTO"_s).toString();
    d.pdescuento = LeerImporte(q.Valor(u"PDESCUENTO"_s), 4);
    d.costoUltimo = LeerImporte(q.Valor(u"COSTOULTIMO"_s), 4);
    d.costoPromedio = LeerImporte(q.Valor(u"COSTOPROMEDIO"_s), 4);
    d.costoAcumulado = LeerImporte(q.Valor(u"COSTOACUMULADO"_s), 4);
    d.ubicacion = q.Valor(u"UBICACION"_s).toInt();
    d.marca = q.Valor(u"MARCA"_s).toInt();
    d.seccion = q.Valor(u"SECCION"_s).toInt();
    d.tipoArticulo = Texto(q.Valor(u"TIPOARTICULO"_s));
    d.precioConIva = q.Valor(u"PRECIOCONIVA"_s).toInt();
    d.numSerie = q.Valor(u"NUMSERIE"_s).toInt();
    d.cuentaContable = Texto(q.Valor(u"CUENTACONTABLE"_s));
    d.claveProdServ = Texto(q.Valor(u"CLAVEPRODSERV"_s));
    d.claveUnidad = Texto(q.Valor(u"CLAVEUNIDAD"_s));
    d.objetoImp = Texto(q.Valor(u"OBJETOIMP"_s));
    *articulo = d;
    return true;
}

bool LeerImpuestos(qint32 id, QList<Impuesto> *impuestos, ErrorBD *error)
{
    impuestos->clear();
    Consulta q(u"SELECT PARTIDA, RETENCIONOTRASLADO, IMPUESTO, TIPOFACTOR, TASAOCUOTA FROM IMPUESTOS_ARTICULOS "
               u"WHERE IDARTICULO = ? ORDER BY PARTIDA"_s);
    q.NumerosExactos() << id;
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return false;
    }
    while (q.Siguiente()) {
        Impuesto i;
        // A NULL PARTIDA leaves partida empty, so in modify mode Guardar treats that row as new
        // and inserts it under a fresh number.
        if (!q.Valor(0).isNull())
            i.partida = q.Valor(0).toInt();
        i.tipo = Texto(q.Valor(1));
        i.impuesto = Texto(q.Valor(2));
        i.factor = Texto(q.Valor(3));
        i.tasa = ModEstandar::LeerImporte(q.Valor(4), 6);
        *impuestos << i;
    }
    return true;
}

bool CodigoEnLatin1(const QString &codigo)
{
    // Each UTF-16 unit is compared with 0xFF: "Ñ" (U+00D1) passes, "€" (U+20AC) fails, and an
    // empty code passes.
    for (const QChar c : codigo)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

bool TieneMovimientos(const QString &codigo, bool *tiene, ErrorBD *error)
{
    // The code is matched exactly as given, without trimming; LIMIT 1 stops at the first movement.
    Consulta q(u"SELECT ARTICULO FROM DETAMOVTOS WHERE ARTICULO = ? LIMIT 1"_s);
    q << codigo;
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return false;
    }
    *tiene = q.Siguiente();
    return true;
}

Resultado Guardar(qint16 modo, DatosArticulo &datos, const QList<Impuesto> &impuestos,
                  const QList<qint32> &eliminadas, ErrorBD *error)
{
    // Eliminar and unknown modes return Fallo without noting an error; deletion goes through
    // Borrar.
    if (modo != Agregar && modo != Modificar)
        return Resultado::Fallo;
    auto fallo = [error](const ErrorBD &e) {
        Anotar(error, e);
        return Resultado::Fallo;
    };
    Transaccion transaccion;
    if (!transaccion.Valida())
        return fallo(transaccion.Error());
    // Two workstations saving the same code: the second waits here and then
    // finds the first one's row.
    const QString bloqueo = Dialecto::De(ModEstandar::ConexionPrincipal()).SentenciaBloquearTabla(u"ARTICULOS"_s);
    // An empty statement means the dialect needs no lock statement, so this step is skipped.
    if (!bloqueo.isEmpty()) {
        Consulta q(bloqueo);
        if (!q.Ejecutar())
            return fallo(q.Error());
    }
    {
        Consulta q(u"SELECT COUNT(*) FROM ARTICULOS WHERE ARTICULO = ? AND ID <> ?"_s);
        // When adding, 0 is bound as the ID to skip, so any row holding the code counts; when
        // modifying, the article's own row is skipped. CodigoRepetido returns before any write and
        // without confirming.
        q << datos.articulo.trimmed() << (modo == Agregar ? 0 : datos.id);
        if (!q.Ejecutar() || !q.Siguiente())
            return fallo(q.Error());
        if (q.Valor(0).toLongLong() > 0)
            return Resultado::CodigoRepetido;
    }

    if (modo == Agregar) {
        Consulta q(Sentencias::Insertar(u"ARTICULOS"_s, Columnas()) + u" RETURNING ID"_s);
        EnlazarColumnas(q, datos);
        if (!q.Ejecutar() || !q.Siguiente())
            return fallo(q.Error());
        datos.id = q.Valor(0).toInt();
        // Releases the RETURNING result before the tax inserts run on the same connection.
        q.query().finish();
        qint32 partida = 0;
        // Taxes are numbered from 1 in list order, so three taxes get PARTIDA 1, 2 and 3; their
        // own partida values are ignored.
        for (const Impuesto &i : impuestos)
            if (!InsertarImpuesto(++partida, datos, i, error))
                return Resultado::Fallo;
    } else {
        Consulta q(Sentencias::Actualizar(u"ARTICULOS"_s, Columnas()) + u" WHERE ID = ?"_s);
        EnlazarColumnas(q, datos);
        q << datos.id;
        if (!q.Ejecutar())
            return fallo(q.Error());
        for (const Impuesto &i : impuestos) {
            if (i.partida) {
                // ARTICULO is rewritten too, so a changed code carries over into the stored tax
                // rows.
                Consulta u(u"UPDATE IMPUESTOS_ARTICULOS SET ARTICULO = ?, RETENCIONOTRASLADO = ?, IMPUESTO = ?, "
                           u"TIPOFACTOR = ?, TASAOCUOTA = ? WHERE IDARTICULO = ? AND PARTIDA = ?"_s);
                u << datos.articulo.trimmed() << i.tipo << i.impuesto << i.factor
                  << ModEstandar::ValorSql(i.tasa.Redondear(6)) << datos.id << *i.partida;
                if (!u.Ejecutar())
                    return fallo(u.Error());
                continue;
            }
            // MAX is read again for each new tax, so with stored 1 and 2, two new taxes get 3 and
            // 4. The deletes run afterwards, so if 2 is removed in the same save, a new tax still
            // gets 3.
            Consulta siguiente(
                u"SELECT COALESCE(MAX(PARTIDA), 0) + 1 AS PARTIDA FROM IMPUESTOS_ARTICULOS WHERE IDARTICULO = ?"_s);
            siguiente << datos.id;
            if (!siguiente.Ejecutar() || !siguiente.Siguiente())
                return fallo(siguiente.Error());
            const qint32 partida = siguiente.Valor(0).toInt();
            siguiente.query().finish();
            if (!InsertarImpuesto(partida, datos, i, error))
                return Resultado::Fallo;
        }
        for (qint32 partida : eliminadas) {
            Consulta d(u"DELETE FROM IMPUESTOS_ARTICULOS WHERE IDARTICULO = ? AND PARTIDA = ?"_s);
            d << datos.id << partida;
            if (!d.Ejecutar())
                return fallo(d.Error());
        }
    }
    if (!transaccion.Confirmar())
        return fallo(transaccion.Error());
    return Resultado::Hecho;
}

bool Borrar(qint32 id, ErrorBD *error)
{
    Transaccion transaccion;
    if (!transaccion.Valida()) {
        Anotar(error, transaccion.Error());
        return false;
    }
    // The article row is deleted first, then its taxes, in one transaction. An ID with no row
    // still returns true, because affected rows are not checked.
    for (const QString &sql : {u"DELETE FROM ARTICULOS WHERE ID = ?"_s,
                               u"DELETE FROM IMPUESTOS_ARTICULOS WHERE IDARTICULO = ?"_s}) {
        Consulta q(sql);
        q << id;
        if (!q.Ejecutar()) {
            Anotar(error, q.Error());
            return false;
        }
    }
    if (!transaccion.Confirmar()) {
        Anotar(error, transaccion.Error());
        return false;
    }
    return true;
}

} // namespace ReglasArticulo
