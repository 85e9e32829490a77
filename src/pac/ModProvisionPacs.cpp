/*
 * Refreshes three tables (the provider list, the provider endpoints and the taxpayer's accounts)
 * from a SOAP provisioning service. Each Actualizar* call runs a Consultar* function. That goes
 * through ConsultarProvision, which builds the address from the setting, posts the envelope and
 * leaves the trimmed Resp text in one of the header's inline globals. The matching Guardar*
 * function then reads that text. The text is parsed into typed rows before any database work, and
 * parsing stops at the first bad record. Reemplazar then locks, empties and refills the table,
 * runs any follow-up updates and commits, all in one transaction.
 */
#include "ModProvisionPacs.h"

#include "PostPac.h"

#include "core/base/Ajustes.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Transaccion.h"
#include "core/net/PeticionHttp.h"
#include "core/net/RutaXml.h"

#include <QDebug>
#include <QDomDocument>
#include <QSqlRecord>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// scheme://host[:port] of the maker's provisioning service; the paths are
// the service's own. Empty: no call is made.
const Ajuste<QString> DireccionProvisionamiento(u"Servicios"_s, u"DireccionProvisionamiento"_s, QString());

// Separates whole records in the list and account answers; a single "|" separates fields within a
// record.
const QString kSeparadorRegistros = u"||||"_s;
// Field count of one endpoint record: ID, PAC, PARTIDA, PRINCIPAL and eight addresses.
constexpr int kCamposUrls = 12;
// The addresses are fields 4 to 11 of a record, copied in the order of the PACS insert columns.
constexpr int kDireccionesUrls = 8;

// A field read as a whole number; "-" stands for 0 where guion allows it.
bool Entero(const QString &campo, bool guion, int &valor)
{
    // Trimming lets " 7 " read as 7. An empty field fails toInt and is refused, so only "-" with
    // guion set reads as a missing number.
    const QString texto = campo.trimmed();
    if (guion && texto == u"-"_s) {
        valor = 0;
        return true;
    }
    bool ok = false;
    valor = texto.toInt(&ok);
    return ok;
}

// For example, registro 3 and "faltan campos" give "registro 3: faltan campos". Numbers count
// every chunk split at "||||", skipped ones included.
QString Rechazo(int registro, const QString &que)
{
    return u"registro %1: %2"_s.arg(registro).arg(que);
}

// The records split at "||||", each split at "|", with the offset of its
// first non-empty field. The offset runs through the whole answer: a record
// of empty fields keeps the last one, and is skipped.
struct Registro {
    // 1-based position of the chunk in the answer, used in refusal texts.
    int numero = 0;
    QStringList campos;
    // Index into campos where the record's fields start.
    int desde = 0;
};

// For example, "|5|X||||7|Y" splits into "|5|X" and "7|Y". The first gives fields ["", "5", "X"]
// with desde 1, and the second gives ["7", "Y"] with desde 0.
QList<Registro> Registros(const QString &respuesta)
{
    QList<Registro> registros;
    int desde = 0;
    int numero = 0;
    for (const QString &texto : respuesta.split(kSeparadorRegistros)) {
        ++numero;
        const QStringList campos = texto.split(u'|');
        const auto primero =
            std::find_if(campos.cbegin(), campos.cend(), [](const QString &c) { return !c.isEmpty(); });
        // A trailing "||||" leaves an empty chunk whose only field is empty; it is skipped here,
        // though it still advanced numero.
        if (primero == campos.cend())
            continue;
        desde = int(primero - campos.cbegin());
        registros.append({numero, campos, desde});
    }
    return registros;
}

// A refusal carries no rows, so rows read before the bad record are dropped with it.
template <typename Fila> Mod_MultiPac::Lectura<Fila> Rechazar(const QString &motivo)
{
    Mod_MultiPac::Lectura<Fila> lectura;
    lectura.rechazo = motivo;
    return lectura;
}

template <typename Fila> Mod_MultiPac::Lectura<Fila> SinRegistros(Mod_MultiPac::Lectura<Fila> lectura)
{
    // An answer without one record would empty the table: nothing the
    // service means to say.
    if (lectura.Valida() && lectura.filas.isEmpty())
        lectura.rechazo = u"la respuesta no trae ningún registro"_s;
    return lectura;
}

// Builds a SOAP 1.1 rpc-encoded envelope. espacio is escaped because it lands inside an
// attribute's quotes; cuerpo is inserted as it stands, so callers must pass well-formed XML. The
// two-argument arg fills %1 and %2 in one pass, so a "%2" inside espacio is not replaced again.
QString Envoltura(const QString &espacio, const QString &cuerpo)
{
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:ns1=\"%1\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
           "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
           "<SOAP-ENV:Body>%2</SOAP-ENV:Body></SOAP-ENV:Envelope>"_s.arg(espacio.toHtmlEscaped(), cuerpo);
}

// Parses the reply and returns the text of ns1:<operacion>Response/Resp. A soap:Fault with a
// faultstring, or a Resp without children, reads as no answer. A first child that is an element
// gives an empty text, and Actualizar turns that into SinRespuesta.
bool LeerRespuesta(const QString &operacion, const QString &texto, QString &respuesta)
{
    QDomDocument documento;
    if (!RutaXml::Cargar(documento, texto))
        return false;
    if (!RutaXml::Seleccionar(documento, u"/soap:Envelope/soap:Body/soap:Fault/faultstring"_s).isNull())
        return false;
    const QDomNode resp = RutaXml::Seleccionar(documento, u"/SOAP-ENV:Envelope/SOAP-ENV:Body/ns1:"_s +
                                                              operacion + u"Response/Resp"_s);
    if (resp.isNull() || resp.firstChild().isNull())
        return false;
    respuesta = resp.firstChild().nodeValue().trimmed();
    return true;
}

// Deletes the table's rows and inserts filas with sql, in one transaction
// that waits for any other workstation replacing the same table.
// Replaces the table's rows with filas, then runs sqlAdicional once per row
// of filasAdicionales and of what sqlConservar read from the old rows
// before they went, all in one transaction.
bool Reemplazar(const QString &tabla, const QString &sql, const QList<QVariantList> &filas,
                const QString &sqlAdicional, QList<QVariantList> filasAdicionales, QString *motivo,
                const QString &sqlConservar = {})
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    Transaccion transaccion(db);
    // motivo may be null; every failure still returns false before Confirmar, so nothing is
    // committed.
    const auto fallar = [motivo](const QString &texto) {
        if (motivo)
            *motivo = texto;
        return false;
    };
    if (!transaccion.Valida())
        return fallar(transaccion.Error().descripcion());
    // Dialects without a lock statement return empty, and then no lock is taken.
    const QString bloqueo = Dialecto::De(db).SentenciaBloquearTabla(tabla);
    if (!bloqueo.isEmpty()) {
        Consulta bloquear(bloqueo);
        if (!bloquear.Ejecutar())
            return fallar(bloquear.Error().descripcion());
    }
    // The old rows are read before the DELETE below. They are appended to this function's own copy
    // of filasAdicionales, so the caller's list is unchanged.
    if (!sqlConservar.isEmpty()) {
        Consulta conservar(sqlConservar);
        if (!conservar.Ejecutar())
            return fallar(conservar.Error().descripcion());
        while (conservar.Siguiente()) {
            QVariantList fila;
            // Columns go in the SELECT's order, so that order must match the placeholders of
            // sqlAdicional. For example, USUARIOPAC, PASSWORDPAC, PAC fits ActualizarAccesos.
            for (int c = 0; c < conservar.query().record().count(); ++c)
                fila.append(conservar.Valor(c));
            filasAdicionales.append(fila);
        }
    }
    // The table name is joined into the text, not bound; the callers pass only fixed names.
    Consulta borrar(u"DELETE FROM "_s + tabla);
    if (!borrar.Ejecutar())
        return fallar(borrar.Error().descripcion());
    Consulta insertar(sql);
    if (!insertar.EjecutarFilas(filas))
        return fallar(insertar.Error().descripcion());
    // The follow-up statement runs after the insert, so updates keyed by PAC find the rows just
    // inserted.
    if (!sqlAdicional.isEmpty()) {
        Consulta adicional(sqlAdicional);
        if (!adicional.EjecutarFilas(filasAdicionales))
            return fallar(adicional.Error().descripcion());
    }
    if (!transaccion.Confirmar())
        return fallar(transaccion.Error().descripcion());
    return true;
}

template <typename Fila> bool Aceptar(const Mod_MultiPac::Lectura<Fila> &lectura, QString *motivo)
{
    if (lectura.Valida())
        return true;
    if (motivo)
        *motivo = lectura.rechazo;
    return false;
}

// respuesta is a reference to one of the globals. It is read only after consultar() has refilled
// it, so it holds this call's answer.
Mod_MultiPac::Provision Actualizar(const char *que, bool (*consultar)(), const QString &respuesta,
                                   bool (*guardar)(const QString &, QString *))
{
    // A failed call or an empty Resp skips guardar, and every table keeps its rows.
    if (!consultar() || respuesta.isEmpty())
        return Mod_MultiPac::Provision::SinRespuesta;
    QString motivo;
    if (guardar(respuesta, &motivo))
        return Mod_MultiPac::Provision::Guardada;
    // The reason names records and fields only, and the database's texts
    // carry the statements, whose values are bound: no account shows here.
    qWarning().noquote() << "Provisión de" << que << "rechazada:" << motivo;
    return Mod_MultiPac::Provision::Fallida;
}

} // namespace

namespace Mod_MultiPac {

// Seven fields from the first non-empty one: ID, PAC, ACTIVO, PRINCIPAL, two that are not read,
// and HORAACTUALIZACION. For example, "|5|X|1|-|a|b|1200" gives id 5, activo 1, principal 0 and
// hora 1200. Fields after the seventh are ignored.
Lectura<FilaListaPac> LeerListaPacs(const QString &respuesta)
{
    Lectura<FilaListaPac> lectura;
    for (const Registro &r : Registros(respuesta)) {
        const int k = r.desde;
        if (r.campos.size() < k + 7)
            return Rechazar<FilaListaPac>(Rechazo(r.numero, u"faltan campos"_s));
        FilaListaPac fila;
        if (!Entero(r.campos[k], false, fila.id))
            return Rechazar<FilaListaPac>(Rechazo(r.numero, u"ID no es un número entero"_s));
        fila.pac = r.campos[k + 1];
        if (!Entero(r.campos[k + 2], true, fila.activo))
            return Rechazar<FilaListaPac>(Rechazo(r.numero, u"ACTIVO no es un número entero"_s));
        if (!Entero(r.campos[k + 3], true, fila.principal))
            return Rechazar<FilaListaPac>(Rechazo(r.numero, u"PRINCIPAL no es un número entero"_s));
        if (!Entero(r.campos[k + 6], false, fila.horaActualizacion))
            return Rechazar<FilaListaPac>(Rechazo(r.numero, u"HORAACTUALIZACION no es un número entero"_s));
        lectura.filas.append(fila);
    }
    return SinRegistros(lectura);
}

// j counts the separators seen since the record began. For example,
// "||1|P|0|1|u1|u2|u3|u4|u5|u6|u7|u8||" puts 1 in field 0 (j = 2) and u8 in field 11 (j = 13). The
// 15th separator emits the row. The next record continues after "||||" from the previous one's
// last field.
Lectura<FilaUrlsPac> LeerUrlsPacs(const QString &respuesta)
{
    Lectura<FilaUrlsPac> lectura;
    int j = 0;
    int registro = 1;
    // Twelve empty strings, so every index from 0 to 11 exists before any append.
    QStringList campos(kCamposUrls);
    const auto limpiar = [&campos] { campos = QStringList(kCamposUrls); };
    for (const QChar c : respuesta) {
        if (c != u'|') {
            // Positions 2 to 13 are the twelve fields; the framing ones are ignored.
            if (j >= 2 && j <= 13)
                campos[j - 2].append(c);
            continue;
        }
        ++j;
        // The 16th separator also counts as the first of the next record's leading pair, hence j
        // restarts at 1 rather than 0; registro counts records from 1.
        if (j == 16) {
            limpiar();
            j = 1;
            ++registro;
        } else if (j == 15) {
            const bool vacio =
                std::all_of(campos.cbegin(), campos.cend(), [](const QString &t) { return t.isEmpty(); });
            if (vacio)
                continue;
            FilaUrlsPac fila;
            const QString &id = campos[0];
            // all_of holds for an empty ID, which then keeps 0. Unlike Entero there is no
            // trimming, so " 5" or "-5" is refused; a value too large for int fails toInt and is
            // refused too.
            const bool soloDigitos =
                std::all_of(id.cbegin(), id.cend(), [](QChar d) { return d >= u'0' && d <= u'9'; });
            bool ok = true;
            // An ID field without digits stands for 0.
            if (!id.isEmpty())
                fila.id = id.toInt(&ok);
            if (!soloDigitos || !ok)
                return Rechazar<FilaUrlsPac>(Rechazo(registro, u"ID no es un número entero"_s));
            fila.pac = campos[1];
            if (!Entero(campos[2], false, fila.partida))
                return Rechazar<FilaUrlsPac>(Rechazo(registro, u"PARTIDA no es un número entero"_s));
            if (!Entero(campos[3], false, fila.principal))
                return Rechazar<FilaUrlsPac>(Rechazo(registro, u"PRINCIPAL no es un número entero"_s));
            // Fields 4 to 11, in the order of the header's direcciones.
            fila.direcciones = campos.mid(4, kDireccionesUrls);
            lectura.filas.append(fila);
        }
    }
    return SinRegistros(lectura);
}

// The first five fields from desde are RFC, PAC, user, password and contract; a record shorter
// than that refuses the whole answer.
Lectura<CuentaPac> LeerCuentasPacs(const QString &respuesta)
{
    Lectura<CuentaPac> lectura;
    for (const Registro &r : Registros(respuesta)) {
        const int k = r.desde;
        if (r.campos.size() < k + 5)
            return Rechazar<CuentaPac>(Rechazo(r.numero, u"faltan campos"_s));
        lectura.filas.append(
            {r.campos[k], r.campos[k + 1], r.campos[k + 2], r.campos[k + 3], r.campos[k + 4]});
    }
    return SinRegistros(lectura);
}

QString DireccionProvision(const QString &operacion)
{
    const QString base = DireccionProvisionamiento.valor().trimmed();
    if (base.isEmpty())
        return {};
    // Without "://" the setting is taken as a bare host and given https.
    QUrl url(base.contains(u"://"_s) ? base : u"https://"_s + base);
    if (!url.isValid() || url.host().isEmpty() || !PeticionHttp::DireccionSegura(url))
        return {};
    url.setPath(u"/zorvatfac/zorvat/"_s + operacion + u".php"_s);
    url.setQuery(u"wsdl"_s);
    return url.toString();
}

bool ConsultarProvision(const QString &operacion, QString &respuesta, const std::optional<QString> &rfc)
{
    // Cleared first, so a call that fails at any step leaves the global empty.
    respuesta.clear();
    const QString direccion = DireccionProvision(operacion);
    if (direccion.isEmpty())
        return false;
    // The address without its query serves both as the ns1 namespace and, followed by "#" and the
    // operation, as the SOAP action.
    const QString espacio = QUrl(direccion).adjusted(QUrl::RemoveQuery).toString();
    // The element text "string" is a placeholder that PonerTexto replaces below; operations
    // without rfc send an empty element.
    const QString cuerpo =
        !rfc ? QString(u"  <"_s + operacion + u"/>"_s)
             : QString(u"  <"_s + operacion + u">     <rfc>string</rfc>  </"_s + operacion + u">"_s);
    QDomDocument documento;
    if (!RutaXml::Cargar(documento, Envoltura(espacio, cuerpo)))
        return false;
    if (rfc)
        // Set as element text, so the serialisation escapes what XML reserves ("&").
        PostPac::PonerTexto(documento, u"/SOAP-ENV:Envelope/SOAP-ENV:Body/"_s + operacion + u"/rfc"_s, *rfc);

    const PeticionHttp::Respuesta http = PeticionHttp::EnviarSOAP(
        QUrl(direccion), documento.toString(-1).toUtf8(), espacio + u"#"_s + operacion);
    if (!http.contesto || http.estado != 200)
        return false;
    return LeerRespuesta(operacion, http.texto, respuesta);
}

bool ConsultarMultipac()
{
    return ConsultarProvision(u"ConsultaMultipac"_s, RespuestaMultipac);
}

bool ConsultarURLMultipac()
{
    return ConsultarProvision(u"ConsultaURLMultipac"_s, RespuestaURLMultipac);
}

// Only this operation sends an rfc element, from ModEstandar::RFCContribuyente.
bool ConsultarUsuariosPacs()
{
    return ConsultarProvision(u"ConsultaUsuariosPacs"_s, RespuestaUsuariosPacs,
                              ModEstandar::RFCContribuyente);
}

// Placeholder order is user, password, PAC; both lists bound to it are built in that order.
const QString ActualizarAccesos = QStringLiteral("UPDATE PACS SET USUARIOPAC = ?, PASSWORDPAC = ? WHERE PAC = ?");

bool GuardarListaPacs(const QString &respuesta, QString *motivo)
{
    const Lectura<FilaListaPac> lectura = LeerListaPacs(respuesta);
    if (!Aceptar(lectura, motivo))
        return false;
    // The server's time is taken once, so every row inserted by this call gets the same FECHA.
    const QDateTime ahora =
        Dialecto::De(ModEstandar::ConexionPrincipal()).HoraServidor(ModEstandar::ConexionPrincipal());
    QList<QVariantList> filas;
    for (const FilaListaPac &f : lectura.filas)
        filas.append({f.id, f.pac, f.activo, f.principal, ahora, f.horaActualizacion});
    return Reemplazar(u"ZORVAT_MULTIPAC"_s,
                      u"INSERT INTO ZORVAT_MULTIPAC (ID, PAC, ACTIVO, PRINCIPAL, FECHA, HORAACTUALIZACION) "
                      "VALUES (?, ?, ?, ?, ?, ?)"_s,
                      filas, {}, {}, motivo);
}

bool GuardarUrlsPacs(const QString &respuesta, QString *motivo)
{
    const Lectura<FilaUrlsPac> lectura = LeerUrlsPacs(respuesta);
    if (!Aceptar(lectura, motivo))
        return false;
    QList<QVariantList> filas;
    for (const FilaUrlsPac &f : lectura.filas) {
        QVariantList fila{f.id, f.pac, f.partida, f.principal};
        for (const QString &direccion : f.direcciones)
            fila.append(direccion);
        filas.append(fila);
    }
    // The old accounts are read, the table is refilled, and then ActualizarAccesos writes each
    // account back onto the new row with the same PAC. A PAC missing from the new list loses its
    // account, because its update matches no row.
    return Reemplazar(
        u"PACS"_s,
        u"INSERT INTO PACS (ID, PAC, PARTIDA, PRINCIPAL, URLSOAP, URLPOST, URLSOAPCAN, URLPOSTCAN, "
        "URLSOAPRET, URLPOSTRET, URLSOAPRETCAN, URLPOSTRETCAN) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        filas, ActualizarAccesos, {}, motivo,
        // The accounts are downloaded once per taxpayer: new endpoints must
        // not take away the ones the providers' rows already hold.
        u"SELECT USUARIOPAC, PASSWORDPAC, PAC FROM PACS WHERE USUARIOPAC IS NOT NULL OR PASSWORDPAC IS NOT NULL"_s);
}

bool GuardarUsuariosPacs(const QString &respuesta, QString *motivo)
{
    const Lectura<CuentaPac> lectura = LeerCuentasPacs(respuesta);
    if (!Aceptar(lectura, motivo))
        return false;
    QList<QVariantList> cuentas;
    QList<QVariantList> accesos;
    for (const CuentaPac &c : lectura.filas) {
        cuentas.append({c.rfc, c.pac, c.usuario, c.password, c.contrato});
        accesos.append({c.usuario, c.password, c.pac});
    }
    // USUARIOSPACS is replaced, while PACS is only updated by PAC. An account whose PAC has no
    // PACS row changes nothing there.
    return Reemplazar(u"USUARIOSPACS"_s,
                      u"INSERT INTO USUARIOSPACS (RFC, PAC, USUARIOPAC, PASSWORDPAC, CONTRATO) "
                      "VALUES (?, ?, ?, ?, ?)"_s,
                      cuentas, ActualizarAccesos, accesos, motivo);
}

Provision ActualizarListaPacs()
{
    return Actualizar("la lista de PACs", ConsultarMultipac, RespuestaMultipac, GuardarListaPacs);
}

Provision ActualizarUrlsPacs()
{
    return Actualizar("las direcciones de los PACs", ConsultarURLMultipac, RespuestaURLMultipac,
                      GuardarUrlsPacs);
}

// If this runs before PACS has rows, the accounts reach USUARIOSPACS only. A later
// ActualizarUrlsPacs keeps PACS accounts only for rows that already held them.
Provision ActualizarUsuariosPacs()
{
    return Actualizar("las cuentas de PAC", ConsultarUsuariosPacs, RespuestaUsuariosPacs,
                      GuardarUsuariosPacs);
}

} // namespace Mod_MultiPac
