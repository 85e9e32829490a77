#!/usr/bin/python3
"""An SMTP server on 127.0.0.1 for the mail tests, on aiosmtpd.

It listens on a free port, prints "LISTO <port>" once it accepts
connections, and keeps in its folder:
  registro.jsonl   one JSON object a line: each command verb the client
                   sent (with the TLS state of the connection at that
                   moment) and each authentication's outcome;
  mensaje-NNNN.json / .eml
                   each message delivered: envelope, headers, decoded
                   subject, text body, and the attachments' names and
                   SHA-256 (MIME parts and uuencoded blocks alike).
It ends when its standard input closes, so a test that dies leaves no
server behind.
"""

import argparse
import asyncio
import binascii
import email
import email.policy
import hashlib
import json
import logging
import os
import re
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

VERBOS = ("HELO", "EHLO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "RSET", "NOOP", "QUIT",
          "VRFY", "EXPN", "HELP")


class Registro:
    def __init__(self, carpeta):
        self.carpeta = carpeta
        self.ruta = os.path.join(carpeta, "registro.jsonl")
        self.mensajes = 0

    def anotar(self, entrada):
        # Written and flushed at once: the test reads the file as soon as its
        # client has its answer.
        with open(self.ruta, "a", encoding="utf-8") as archivo:
            archivo.write(json.dumps(entrada, ensure_ascii=False) + "\n")

    def guardar_mensaje(self, datos, crudo):
        self.mensajes += 1
        base = os.path.join(self.carpeta, "mensaje-%04d" % self.mensajes)
        with open(base + ".eml", "wb") as archivo:
            archivo.write(crudo)
        temporal = base + ".json.tmp"
        with open(temporal, "w", encoding="utf-8") as archivo:
            json.dump(datos, archivo, ensure_ascii=False, indent=1)
        os.replace(temporal, base + ".json")


def sha256(datos):
    return hashlib.sha256(datos).hexdigest()


INICIO_UU = re.compile(r"^begin [0-7]{3,4} (.+)$")


def bloques_uu(texto):
    """The uuencoded files in a text: (name, bytes) in order."""
    bloques = []
    lineas = texto.replace("\r\n", "\n").split("\n")
    i = 0
    while i < len(lineas):
        inicio = INICIO_UU.match(lineas[i])
        if not inicio:
            i += 1
            continue
        datos = bytearray()
        i += 1
        while i < len(lineas) and lineas[i] != "end":
            if lineas[i]:
                datos += binascii.a2b_uu(lineas[i])
            i += 1
        bloques.append((inicio.group(1).strip(), bytes(datos)))
        i += 1
    return bloques


def leer_mensaje(crudo):
    mensaje = email.message_from_bytes(crudo, policy=email.policy.default)
    encabezados = email.message_from_bytes(crudo)  # compat32: the raw header texts
    adjuntos = []
    if mensaje.is_multipart():
        cuerpo_parte = mensaje.get_body(preferencelist=("plain",))
        cuerpo = cuerpo_parte.get_content() if cuerpo_parte is not None else ""
        for parte in mensaje.iter_attachments():
            datos = parte.get_payload(decode=True) or b""
            adjuntos.append({"nombre": parte.get_filename(), "sha256": sha256(datos),
                             "tamano": len(datos), "tipo": parte.get_content_type(),
                             "codificacion": parte.get("Content-Transfer-Encoding", ""),
                             "origen": "mime"})
    else:
        cuerpo = mensaje.get_content() if mensaje.get_content_maintype() == "text" else ""
    cuerpo = cuerpo.replace("\r\n", "\n")
    for nombre, datos in bloques_uu(cuerpo):
        adjuntos.append({"nombre": nombre, "sha256": sha256(datos), "tamano": len(datos),
                         "tipo": "", "codificacion": "uuencode", "origen": "uu"})
    return {
        "asunto": str(mensaje["subject"]) if mensaje["subject"] is not None else None,
        "asunto_crudo": encabezados["Subject"],
        "de": encabezados["From"],
        "para": encabezados["To"],
        "encabezados": [[k, v] for k, v in encabezados.items()],
        "cuerpo": cuerpo,
        "adjuntos": adjuntos,
    }


class Manejador:
    def __init__(self, registro, rechazos):
        self.registro = registro
        # verb -> the reply that refuses it: MAIL, RCPT, or DATA (the reply
        # to the message's end).
        self.rechazos = rechazos

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if "MAIL" in self.rechazos:
            return self.rechazos["MAIL"]
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if "RCPT" in self.rechazos:
            return self.rechazos["RCPT"]
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if "DATA" in self.rechazos:
            return self.rechazos["DATA"]
        crudo = envelope.original_content or b""
        datos = leer_mensaje(crudo)
        datos["remitente"] = envelope.mail_from
        datos["destinatarios"] = list(envelope.rcpt_tos)
        datos["tls"] = server.tls_activo()
        datos["autenticado"] = bool(session.authenticated)
        self.registro.guardar_mensaje(datos, crudo)
        return "250 Message accepted for delivery"


class Servidor(SMTP):
    def __init__(self, *args, registro, **kwargs):
        super().__init__(*args, **kwargs)
        self.registro = registro

    def tls_activo(self):
        if self._tls_protocol is not None:
            return True
        return self.transport is not None and self.transport.get_extra_info("ssl_object") is not None

    def _client_connected_cb(self, reader, writer):
        super()._client_connected_cb(reader, writer)
        # The command loop reads each command with readuntil() and its
        # default separator; DATA reads with b"\r\n" and AUTH's exchange
        # with readline(), so only commands are noted, each before any rule
        # (STARTTLS first, AUTH first) can refuse it.
        leer = reader.readuntil

        async def leer_anotando(separator=b"\n"):
            linea = await leer(separator)
            if separator == b"\n":
                self._anotar(linea)
            return linea
        reader.readuntil = leer_anotando

    def _anotar(self, linea):
        partes = linea.strip().split(None, 2)
        if not partes:
            return
        verbo = partes[0].decode("ascii", "replace").upper()
        if verbo not in VERBOS:
            return
        entrada = {"verbo": verbo, "tls": self.tls_activo()}
        if verbo == "AUTH" and len(partes) > 1:
            entrada["mecanismo"] = partes[1].decode("ascii", "replace").upper()
        self.registro.anotar(entrada)


def autenticador(registro, usuario, password):
    def comprobar(server, session, envelope, mechanism, auth_data):
        exito = False
        nombre = None
        if isinstance(auth_data, LoginPassword):
            nombre = auth_data.login.decode("utf-8", "replace")
            exito = auth_data.login == usuario.encode() and auth_data.password == password.encode()
        registro.anotar({"autenticacion": mechanism, "usuario": nombre, "exito": exito,
                         "tls": server.tls_activo()})
        return AuthResult(success=exito, handled=False)
    return comprobar


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--carpeta", required=True)
    p.add_argument("--tls", default="ninguno",
                   choices=["ninguno", "starttls", "starttls-obligatorio", "implicito"])
    p.add_argument("--certificado")
    p.add_argument("--llave")
    p.add_argument("--auth", default="no", choices=["no", "obligatoria", "sin-tls"])
    p.add_argument("--mecanismos", default="PLAIN,LOGIN")
    p.add_argument("--usuario", default="")
    p.add_argument("--password", default="")
    p.add_argument("--rechazar-rcpt", action="store_true")
    p.add_argument("--rechazo", nargs=2, action="append", default=[], metavar=("VERBO", "RESPUESTA"))
    a = p.parse_args()
    # aiosmtpd logs a refused TLS handshake (a test of an untrusted
    # certificate) as an exception, and warns of its own deprecations on
    # every login: the tests read the outcome from the registry instead.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    warnings.simplefilter("ignore")

    registro = Registro(a.carpeta)
    contexto = None
    if a.tls != "ninguno":
        contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexto.load_cert_chain(a.certificado, a.llave)

    mecanismos = {m.strip().upper() for m in a.mecanismos.split(",") if m.strip()}
    excluidos = [m for m in ("PLAIN", "LOGIN") if m not in mecanismos]
    opciones = dict(
        hostname="smtp.prueba.kantelo",
        auth_exclude_mechanism=excluidos,
        authenticator=autenticador(registro, a.usuario, a.password),
        # An implicit TLS connection is secure from its first byte; the
        # STARTTLS rule of aiosmtpd would otherwise refuse AUTH on it.
        auth_require_tls=a.auth == "obligatoria" and a.tls != "implicito",
        auth_required=a.auth == "obligatoria",
    )
    if a.tls in ("starttls", "starttls-obligatorio"):
        opciones["tls_context"] = contexto
        opciones["require_starttls"] = a.tls == "starttls-obligatorio"

    bucle = asyncio.new_event_loop()
    asyncio.set_event_loop(bucle)
    rechazos = {verbo.upper(): respuesta for verbo, respuesta in a.rechazo}
    if a.rechazar_rcpt:
        rechazos.setdefault("RCPT", "550 5.1.1 Relay not permitted")
    manejador = Manejador(registro, rechazos)

    def fabrica():
        return Servidor(manejador, loop=bucle, registro=registro, **opciones)

    servidor = bucle.run_until_complete(bucle.create_server(
        fabrica, "127.0.0.1", 0, ssl=contexto if a.tls == "implicito" else None))
    puerto = servidor.sockets[0].getsockname()[1]

    def entrada_cerrada():
        if not os.read(0, 4096):
            bucle.stop()
    bucle.add_reader(0, entrada_cerrada)

    print("LISTO %d" % puerto, flush=True)
    try:
        bucle.run_forever()
    finally:
        servidor.close()


if __name__ == "__main__":
    sys.exit(main())
