#include "ReclamoTimbrado.h"

#include "ModPAC.h"

#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Transaccion.h"
#include "core/net/PeticionHttp.h"

#include <QSysInfo>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace Mod_MultiPac {

namespace {

const QString Columnas = u"PACRECLAMO = ?, EQUIPORECLAMO = ?, FECHARECLAMO = ?, CLAVERECLAMO = ?"_s;

QDateTime Ahora()
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    return Dialecto::De(db).HoraServidor(db);
}

// Short minutes with a long web time-out would let a second workstation
// send the document while the first still waits for the provider.
qint64 Segundos()
{
    return PeticionHttp::SegundosReclamo(MinutosReclamo().valor());
}

// Claims older than this are stale.
QDateTime Limite()
{
    return Ahora().addSecs(-Segundos());
}

QString Equipo()
{
    const QString nombre = ModEstandar::NombreEquipo.trimmed();
    return nombre.isEmpty() ? QSysInfo::machineHostName() : nombre;
}

bool Fallar(const ErrorBD &error, QString &motivo)
{
    motivo = error.descripcion();
    return false;
}

// A claim is written into the rows the document has: the row is added first
// when there is none, under the table's lock, so two workstations never add
// one each (and each claim its own).
bool AsegurarFila(const QString &serie, int folio, QString &motivo)
{
    const auto contar = [&](int &filas) {
        Consulta q(u"SELECT COUNT(*) FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = ?"_s);
        q << serie << folio;
        if (!q.Ejecutar() || !q.Siguiente())
            return Fallar(q.Error(), motivo);
        filas = q.Valor(0).toInt();
        return true;
    };
    int filas = 0;
    if (!contar(filas))
        return false;
    if (filas > 0)
        return true;
    Transaccion t;
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const QString bloqueo = Dialecto::De(db).SentenciaBloquearTabla(u"DATOS_RESPONSE"_s);
    if (!bloqueo.isEmpty()) {
        Consulta b(bloqueo);
        if (!b.Ejecutar())
            return Fallar(b.Error(), motivo);
    }
    if (!contar(filas))
        return false;
    if (filas == 0) {
        Consulta i(u"INSERT INTO DATOS_RESPONSE (SERIE, FOLIO) VALUES (?, ?)"_s);
        i << serie << folio;
        if (!i.Ejecutar())
            return Fallar(i.Error(), motivo);
    }
    return t.Confirmar() || Fallar(t.Error(), motivo);
}

} // namespace

const Ajuste<int> &MinutosReclamo()
{
    static const Ajuste<int> ajuste(u"Servicios"_s, u"MinutosReclamoTimbrado"_s, 10);
    return ajuste;
}

bool LeerReclamo(const QString &serie, int folio, Reclamo &reclamo)
{
    reclamo = {};
    Consulta q(u"SELECT PACRECLAMO, EQUIPORECLAMO, FECHARECLAMO, CLAVERECLAMO, "
               "CASE WHEN FECHARECLAMO IS NULL OR FECHARECLAMO < ? THEN 1 ELSE 0 END "
               "FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = ? AND CLAVERECLAMO IS NOT NULL "
               "ORDER BY CLAVERECLAMO"_s);
    q << Limite() << serie << folio;
    if (!q.Ejecutar()) {
        ModPAC::MensajePAC = q.Error().descripcion();
        return false;
    }
    if (q.Siguiente()) {
        reclamo.pac = q.Valor(0).toString().trimmed().toUpper();
        reclamo.equipo = q.Valor(1).toString().trimmed();
        reclamo.fecha = q.Valor(2).toDateTime();
        reclamo.clave = q.Valor(3).toString();
        reclamo.vencido = q.Valor(4).toInt() == 1;
    }
    return true;
}

QString TextoReclamoAjeno(const QString &serie, int folio, const Reclamo &reclamo)
{
    return u"No se envió el CFDI "_s + serie + QString::number(folio) + u": lo está timbrando "_s +
           reclamo.pac + u" desde el equipo "_s + reclamo.equipo + u" ("_s +
           reclamo.fecha.toString(u"dd/MM/yyyy HH:mm:ss"_s) + u"). Espere su resultado; pasados "_s +
           QString::number((Segundos() + 59) / 60) +
           u" minutos sin respuesta podrá volver a pedirlo a "_s + reclamo.pac + u'.';
}

ReclamoDocumento::~ReclamoDocumento()
{
    if (Tomado())
        Soltar();
}

bool ReclamoDocumento::Tomar(const QString &proveedor, QString &motivo, const Reclamo *vencido)
{
    if (!Tomado() && !vencido && !AsegurarFila(m_serie, m_folio, motivo))
        return false;
    const QString clave = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString condicion;
    QVariantList valores;
    if (Tomado()) {
        condicion = u"CLAVERECLAMO = ?"_s;
        valores = {m_clave};
    } else if (vencido) {
        condicion = u"CLAVERECLAMO = ? AND (FECHARECLAMO IS NULL OR FECHARECLAMO < ?)"_s;
        valores = {vencido->clave, Limite()};
    } else {
        // Guarded like a folio: the condition is read again on the row the
        // statement changes, so of two claims at once only one finds it free.
        condicion = u"CLAVERECLAMO IS NULL AND NOT EXISTS (SELECT 1 FROM DATOSELECTRONICA E WHERE "
                    "E.SERIE = ? AND E.FOLIO = ? AND E.UUID IS NOT NULL AND TRIM(E.UUID) <> '')"_s;
        valores = {m_serie, m_folio};
    }
    Consulta u(u"UPDATE DATOS_RESPONSE SET "_s + Columnas + u" WHERE SERIE = ? AND FOLIO = ? AND "_s +
               condicion);
    u << proveedor << Equipo() << Ahora() << clave << m_serie << m_folio;
    for (const QVariant &v : valores)
        u << v;
    if (!u.Ejecutar())
        return Fallar(u.Error(), motivo);
    const bool cambio = u.query().numRowsAffected() > 0;
    if (cambio)
        m_clave = clave;
    // Every row of the document carries this claim, or none is ours.
    Consulta otros(u"SELECT COUNT(*) FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = ? "
                   "AND (CLAVERECLAMO IS NULL OR CLAVERECLAMO <> ?)"_s);
    otros << m_serie << m_folio << clave;
    if (!otros.Ejecutar() || !otros.Siguiente()) {
        Fallar(otros.Error(), motivo);
        Soltar();
        return false;
    }
    if (cambio && otros.Valor(0).toInt() == 0)
        return true;
    // The read ends before the claim is let go, which must wait for another
    // workstation's write rather than be refused (SQLite).
    otros.query().finish();
    Soltar();
    Reclamo ajeno;
    if (LeerReclamo(m_serie, m_folio, ajeno) && ajeno.Hay())
        motivo = TextoReclamoAjeno(m_serie, m_folio, ajeno);
    else
        motivo = u"No se envió el CFDI "_s + m_serie + QString::number(m_folio) +
                 u": otro equipo lo timbró o lo está timbrando."_s;
    return false;
}

bool ReclamoDocumento::Soltar()
{
    if (!Tomado())
        return true;
    Consulta u(u"UPDATE DATOS_RESPONSE SET PACRECLAMO = NULL, EQUIPORECLAMO = NULL, FECHARECLAMO = NULL, "
               "CLAVERECLAMO = NULL WHERE SERIE = ? AND FOLIO = ? AND CLAVERECLAMO = ?"_s);
    u << m_serie << m_folio << m_clave;
    m_clave.clear();
    return u.Ejecutar();
}

} // namespace Mod_MultiPac
