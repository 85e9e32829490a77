#include "ClaveUsuarioBD.h"

#include "core/db/Consulta.h"

namespace ClaveUsuario {

bool ComprobarYRenovar(const QString &login, const QString &clave)
{
    Consulta usuario(QStringLiteral("SELECT PASSWORD FROM USUARIOS WHERE LOGIN = ?"));
    usuario << login.trimmed();
    if (!usuario.Ejecutar() || !usuario.Siguiente())
        return false;
    bool anticuada = false;
    if (!Verificar(clave, usuario.Valor(0).toString(), &anticuada))
        return false;
    if (anticuada) {
        Consulta renovar(QStringLiteral("UPDATE USUARIOS SET PASSWORD = ? WHERE LOGIN = ?"));
        renovar << Cifrar(clave) << login.trimmed();
        (void)renovar.Ejecutar(); // the sign-in stands even when the hash could not be stored now
    }
    return true;
}

} // namespace ClaveUsuario
