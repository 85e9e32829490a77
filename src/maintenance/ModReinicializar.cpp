#include "ModReinicializar.h"

#include "core/base/Ajustes.h"
#include "core/base/ModEstandarTexto.h"
#include "core/base/modEncriptar.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/RespaldoBD.h"
#include "core/db/Transaccion.h"
#include "core/shell/ModValidaAltaAtebInicio.h"

#include <QDateTime>
#include <QDir>

using namespace Qt::StringLiterals;

namespace ModReinicializar {

Resultado Reinicializar()
{
    Resultado resultado;
    resultado.respaldo = QDir(RespaldoBD::Carpeta())
                             .filePath(ModEstandar::BaseDatos + u"-reinicio-"_s +
                                       QDateTime::currentDateTime().toString(u"yyyyMMdd-hhmmss"_s) + u".bak"_s);
    if (!RespaldoBD::Respaldar(resultado.respaldo, resultado.error)) {
        resultado.fin = Fin::SinRespaldo;
        return resultado;
    }
    switch (RespaldoBD::EliminarBase(resultado.error)) {
    case RespaldoBD::Eliminacion::Hecha:
        break;
    case RespaldoBD::Eliminacion::EnUso:
        resultado.fin = Fin::EnUso;
        return resultado;
    case RespaldoBD::Eliminacion::Fallo:
        resultado.fin = Fin::Fallo;
        return resultado;
    }
    // The program's own section only: other sections (the services' hosts,
    // the printers) belong to the installation, not to the database.
    Ajustes::Almacen().remove(Ajustes::SeccionPrincipal);
    Ajustes::Almacen().sync();
    resultado.fin = Fin::Hecha;
    return resultado;
}

bool ActualizarContribuyente(const QString &nombre, const QString &rfc, ErrorBD *error)
{
    const QString contribuyente = ModEstandar::NormalizarTexto(nombre).trimmed();
    const QString clave = ModEstandar::NormalizarTexto(rfc).trimmed();
    // Checked before anything is written: the settings keep them ciphered,
    // and a character the cipher cannot keep would not read back.
    for (const QString &valor : {contribuyente, clave})
        if (!modEncriptar::CifrarTexto(valor, modEncriptar::LlaveAjustes())) {
            Anotar(error, ErrorBD::Rechazo(u"El texto \""_s + valor +
                                           u"\" tiene caracteres que la configuración no puede guardar"_s));
            return false;
        }
    ErrorBD fallo;
    const bool escrito = Transaccion::EnUna(
        [&](ErrorBD &e) {
            Consulta q(u"UPDATE VARSIS SET CONTRIBUYENTE = ?, RFC = ?"_s);
            q << contribuyente << clave;
            return q.Ejecutar() || q.Fallo(&e);
        },
        fallo);
    if (!escrito) {
        Anotar(error, fallo);
        return false;
    }
    // The start-up takes the name from the settings and rewrites VARSIS when
    // they differ: the settings follow the row, or the old name would return.
    using namespace ModValidaAltaAteb;
    (void)GuardarRegistro(Clave::sRFC, clave);
    (void)GuardarRegistro(Clave::CopyRegC, contribuyente);
    ModEstandar::NombreContribuyente = contribuyente;
    ModEstandar::RFCContribuyente = clave;
    return true;
}

} // namespace ModReinicializar
