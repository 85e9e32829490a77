#include "Mod_MultiPac.h"

#include "ModPAC.h"
#include "ModTimbre.h"
#include "ReclamoTimbrado.h"
#include "XmlSellado.h"

#include "core/base/Mensajes.h"
#include "core/db/Consulta.h"
#include "core/net/PeticionHttp.h"

using namespace Qt::StringLiterals;

namespace Mod_MultiPac {

namespace {

const QStringList Conocidos = {u"ATEB"_s, u"DFACTURE"_s, u"PRODIGIA"_s};
constexpr int MaximoIntentos = 4;

QString Nombre(const QVariant &valor)
{
    return valor.toString().trimmed().toUpper();
}

bool Fallar(const ErrorBD &error)
{
    ModPAC::MensajePAC = error.descripcion();
    return false;
}

// The provider an earlier uncertain try left the document with, or empty.
bool LeerPendiente(const QString &serie, int folio, QString &pendiente)
{
    Consulta q(u"SELECT PACPENDIENTE FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = ? "
               "AND PACPENDIENTE IS NOT NULL ORDER BY PACPENDIENTE"_s);
    q << serie << folio;
    if (!q.Ejecutar())
        return Fallar(q.Error());
    pendiente.clear();
    while (pendiente.isEmpty() && q.Siguiente()) {
        const QString nombre = Nombre(q.Valor(0));
        if (Conocidos.contains(nombre))
            pendiente = nombre;
    }
    return true;
}

// A document stamped already, here or at another workstation, is not sent.
bool YaTimbrado()
{
    ModPAC::TimbradoExitoso = true;
    ModPAC::MensajePAC.clear();
    return true;
}

// Why nothing was sent, told to the user; the try's record is not touched.
bool Avisar(const QString &motivo)
{
    Mensajes::Mostrar(motivo, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar,
                      Mensajes::TituloAplicacion);
    ModPAC::MensajePAC.clear();
    return false;
}

bool TieneUuid(const QString &serie, int folio, bool &tiene)
{
    Consulta q(u"SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s);
    q << serie << folio;
    if (!q.Ejecutar())
        return Fallar(q.Error());
    tiene = false;
    while (q.Siguiente())
        tiene = tiene || !q.Valor(0).toString().trimmed().isEmpty();
    return true;
}

} // namespace

bool LeerDirecciones(const QString &nombre, Par par, QString &urlSoap, QString &url)
{
    Consulta q(par == Par::Cancelacion
                   ? u"SELECT URLSOAPCAN, URLPOSTCAN FROM PACS WHERE UPPER(TRIM(PAC)) = ? ORDER BY ID"_s
                   : u"SELECT URLSOAP, URLPOST FROM PACS WHERE UPPER(TRIM(PAC)) = ? ORDER BY ID"_s);
    q << nombre;
    if (!q.Ejecutar())
        return Fallar(q.Error());
    urlSoap.clear();
    url.clear();
    if (q.Siguiente()) {
        urlSoap = q.Valor(0).toString();
        url = q.Valor(1).toString();
    }
    return true;
}

QHash<QString, ClienteTimbrado> &Clientes()
{
    static QHash<QString, ClienteTimbrado> clientes = {
        {u"ATEB"_s, {}}, {u"DFACTURE"_s, {}}, {u"PRODIGIA"_s, {}}};
    return clientes;
}

void CargarPacsActivos()
{
    ListaPacs.clear();
    // NULL ranks first on both engines, and rows of one rank keep their ID order.
    Consulta q(u"SELECT PAC FROM ZORVAT_MULTIPAC WHERE ACTIVO = 1 "
               "ORDER BY CASE WHEN PRINCIPAL IS NULL THEN 0 ELSE 1 END, PRINCIPAL, ID"_s);
    if (q.Ejecutar()) {
        while (q.Siguiente()) {
            const QString nombre = Nombre(q.Valor(0));
            if (Conocidos.contains(nombre))
                ListaPacs.append(nombre);
        }
    }
    TotalPacs = int(ListaPacs.size());
    if (TotalPacs == 0) {
        ListaPacs = {u"DFACTURE"_s, u"ATEB"_s, u"PRODIGIA"_s};
        TotalPacs = 1;
    }
}

Intento ClasificarIntento(bool resultado, const QString &estadoHttp, bool rechazoLeido)
{
    if (resultado)
        return Intento::Timbrado;
    if (estadoHttp.isEmpty())
        return Intento::NoAlcanzado;
    bool numero = false;
    const int estado = estadoHttp.toInt(&numero);
    if (!numero)
        return Intento::Incierto;
    if (estado == 200)
        return rechazoLeido ? Intento::Rechazado : Intento::Incierto;
    // The provider read the document and said why it refused it: it made
    // no stamp.
    if (rechazoLeido && estado >= 100 && estado < 600)
        return Intento::Rehusado;
    if (estado == PeticionHttp::ErrorNombreNoResuelto || estado == PeticionHttp::ErrorNoConecta ||
        estado == PeticionHttp::ErrorCanalSeguro || (estado >= 400 && estado < 500))
        return Intento::NoAlcanzado;
    return Intento::Incierto;
}

bool EscribirRespuesta(const QString &serie, int folio, const QStringList &columnas,
                       const QVariantList &valores)
{
    Consulta u(u"UPDATE DATOS_RESPONSE SET "_s + columnas.join(u" = ?, "_s) +
               u" = ? WHERE SERIE = ? AND FOLIO = ?"_s);
    for (const QVariant &v : valores)
        u << v;
    u << serie << folio;
    if (!u.Ejecutar())
        return false;
    if (u.query().numRowsAffected() > 0)
        return true;
    Consulta i(u"INSERT INTO DATOS_RESPONSE (SERIE, FOLIO, "_s + columnas.join(u", "_s) +
               u") VALUES (?, ?"_s + u", ?"_s.repeated(columnas.size()) + u')');
    i << serie << folio;
    for (const QVariant &v : valores)
        i << v;
    return i.Ejecutar();
}

bool TimbrarConProveedores(const QString &ruta, const QString &serie, int folio)
{
    static bool enCurso = false;
    const UnaALaVez turno(enCurso);
    if (!turno.Libre())
        return false;

    bool timbrado = false;
    if (!TieneUuid(serie, folio, timbrado))
        return false;
    if (timbrado)
        return YaTimbrado();
    QString pendiente;
    Reclamo anterior;
    if (!LeerPendiente(serie, folio, pendiente) || !LeerReclamo(serie, folio, anterior))
        return false;
    // A claim nobody reported back on may have reached its provider: only
    // that provider is asked, and its answer is the stamp it made. A claim
    // still running stops the first Tomar below, which says whose it is.
    const Reclamo *vencido = anterior.Hay() && anterior.vencido ? &anterior : nullptr;
    if (vencido)
        pendiente = vencido->pac;
    CargarPacsActivos();

    ReclamoDocumento reclamo(serie, folio);
    bool resultado = false;
    int j = 0;
    for (int t = 0; t < MaximoIntentos; ++t) {
        QString nombre = pendiente;
        if (nombre.isEmpty()) {
            nombre = ListaPacs.at(j);
            j = (j + 1) % TotalPacs;
        }
        QString urlSoap, url;
        if (!LeerDirecciones(nombre, Par::Timbrado, urlSoap, url))
            return false;

        const bool primero = !reclamo.Tomado();
        QString motivo;
        if (!reclamo.Tomar(nombre, motivo, primero ? vencido : nullptr)) {
            bool yaTimbrado = false;
            if (TieneUuid(serie, folio, yaTimbrado) && yaTimbrado)
                return YaTimbrado();
            return Avisar(motivo);
        }
        if (primero && !PrepararXmlSellado(ruta, serie, folio, motivo))
            return Avisar(motivo);

        EstadoHTTP.clear();
        ModPAC::MensajePAC.clear();
        ModPAC::TimbradoExitoso = false;
        RechazoLeido = false;
        resultado = false;
        const ClienteTimbrado cliente = Clientes().value(nombre);
        if (cliente)
            resultado = cliente(ruta, serie, folio, urlSoap, url);
        else
            ModPAC::MensajePAC = u"Este programa no tiene cliente de timbrado para "_s + nombre;

        const Intento intento = ClasificarIntento(resultado, EstadoHTTP, RechazoLeido);
        // A refusal from the provider an earlier try may have reached does not
        // prove that try stamped nothing: the document stays with it, the
        // user is told and no more tries go to a provider that refuses it.
        // Without such a try, a refusal with an error status leaves the
        // document free, and the next try goes to the next provider.
        const bool rechazoFijado =
            (intento == Intento::Rechazado || intento == Intento::Rehusado) && !pendiente.isEmpty();
        if (intento == Intento::Incierto)
            pendiente = nombre;
        else if (intento == Intento::Timbrado || (intento == Intento::Rechazado && !rechazoFijado))
            pendiente.clear();
        if (intento == Intento::Timbrado)
            reclamo.Conservar();
        // A stored stamp whose QR image failed keeps that reason.
        const QString error = intento == Intento::Timbrado ? ModTimbre::UltimoErrorQR : ModPAC::MensajePAC;
        const bool registrado = EscribirRespuesta(
            serie, folio, {u"PROVEEDORTIMBRADO"_s, u"ERRORTIMBRADO"_s, u"PACPENDIENTE"_s},
            {nombre, error, pendiente.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(pendiente)});
        // A stored stamp is the document's whatever became of the try's
        // record; any other try stops here, before another provider is asked.
        if (!registrado && intento != Intento::Timbrado) {
            if (ModPAC::MensajePAC.isEmpty())
                ModPAC::MensajePAC = u"No se pudo registrar el intento de timbrado del CFDI "_s + serie +
                                     QString::number(folio);
            return false;
        }
        if (rechazoFijado)
            Mensajes::Mostrar(
                u"El PAC "_s + nombre + u" rechazó el CFDI "_s + serie + QString::number(folio) +
                    u", pero un envío anterior pudo haberlo timbrado: el documento sigue asignado a "_s +
                    nombre + u" hasta que éste entregue su timbre o confirme su estado. "_s + error,
                Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, Mensajes::TituloAplicacion);
        if (intento == Intento::Timbrado || intento == Intento::Rechazado || rechazoFijado)
            break;
    }

    if (resultado && ModPAC::MensajePAC.isEmpty() && ModPAC::TimbradoExitoso)
        Mensajes::Mostrar(u"CFDI "_s + serie + QString::number(folio) + u" GENERADO EXITOSAMENTE"_s,
                          Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar,
                          Mensajes::TituloAplicacion);
    ModPAC::MensajePAC.clear();
    return resultado;
}

} // namespace Mod_MultiPac
