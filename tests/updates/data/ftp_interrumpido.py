# A loopback FTP server whose transfers go wrong on purpose.
#   python3 ftp_interrumpido.py <port> <mode> <size> <sent>
# Every file "exists" and is <size> bytes long; a RETR sends <sent> bytes of
# "x" and then, by <mode>:
#   corte   closes the data connection and answers 426 (a broken transfer);
#   parado  keeps both connections open and sends nothing more (a stalled server);
#   goteo   then sends one more byte every 2 seconds up to <size> bytes, and
#           ends the transfer well (a server too slow to wait for).
import socket
import sys
import threading
import time

puerto, modo, tamano, enviados = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), int(sys.argv[4])


def atender(control):
    f = control.makefile("rb")

    def responder(texto):
        control.sendall((texto + "\r\n").encode())

    responder("220 listo")
    pasivo = None
    for linea in f:
        orden = linea.decode(errors="replace").strip()
        verbo = orden.split(" ")[0].upper()
        if verbo == "USER":
            responder("331 clave")
        elif verbo == "PASS":
            responder("230 dentro")
        elif verbo == "PWD":
            responder('257 "/"')
        elif verbo in ("CWD", "TYPE"):
            responder("250 hecho" if verbo == "CWD" else "200 hecho")
        elif verbo == "PASV":
            pasivo = socket.socket()
            pasivo.bind(("127.0.0.1", 0))
            pasivo.listen(1)
            p = pasivo.getsockname()[1]
            responder("227 Entering Passive Mode (127,0,0,1,%d,%d)" % (p // 256, p % 256))
        elif verbo == "SIZE":
            responder("213 %d" % tamano)
        elif verbo == "RETR" and pasivo is not None:
            responder("150 enviando")
            datos, _ = pasivo.accept()
            datos.sendall(b"x" * enviados)
            if modo == "corte":
                # The client reads the bytes sent before it hears of the
                # break, as on a real line; on a loaded machine the answer
                # would otherwise overtake them.
                time.sleep(1)
                datos.close()
                responder("426 transferencia interrumpida")
            elif modo == "goteo":
                try:
                    for _ in range(tamano - enviados):
                        time.sleep(2)
                        datos.sendall(b"x")
                    datos.close()
                    responder("226 hecho")
                except OSError:
                    pass
            else:
                time.sleep(3600)
        elif verbo == "QUIT":
            responder("221 adios")
            break
        else:
            responder("502 no")
    control.close()


servidor = socket.socket()
servidor.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
servidor.bind(("127.0.0.1", puerto))
servidor.listen(5)
while True:
    c, _ = servidor.accept()
    threading.Thread(target=atender, args=(c,), daemon=True).start()
