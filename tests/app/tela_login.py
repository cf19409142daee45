#!/usr/bin/env python3
"""Starts the program under xvfb-run, as the README tells a user without a
display, and checks that the login window is drawn on the virtual screen.

The screen is read from the server's own frame buffer (Xvfb's -fbdir, an XWD
file), which is what a viewer of that screen sees. The login's background is
a dark blue gradient; the main window behind it is grey. The check passes
once a login-sized area of that blue is on the screen, and fails when the
login stays black or never appears.

Usage: tela_login.py <kolt program> <screen, e.g. 1600x1000x24>
"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

PRAZO_SEGUNDOS = 120
# The login is 270 x 478; most of it is the gradient.
PIXELS_AZUIS_MINIMOS = 270 * 478 // 2


def pixels_azuis(arquivo):
    """Counts the pixels of the login's blue in an XWD frame buffer file."""
    with open(arquivo, 'rb') as f:
        dados = f.read()
    if len(dados) < 100:
        return 0
    campos = struct.unpack('>25I', dados[:100])
    tamanho_cabecalho, largura, altura = campos[0], campos[4], campos[5]
    ordem_bytes, bits_por_pixel, bytes_por_linha = campos[7], campos[11], campos[12]
    cores = campos[19]
    if bits_por_pixel != 32:
        raise SystemExit('tela_login: o teste lê telas de 24 bits (32 por pixel); a tela tem %d' % bits_por_pixel)
    inicio = tamanho_cabecalho + 12 * cores
    azuis = 0
    for y in range(altura):
        linha = dados[inicio + y * bytes_por_linha:inicio + y * bytes_por_linha + 4 * largura]
        # LSBFirst: B G R x; MSBFirst: x R G B.
        if ordem_bytes == 0:
            b, g, r = linha[0::4], linha[1::4], linha[2::4]
        else:
            r, g, b = linha[1::4], linha[2::4], linha[3::4]
        for vr, vg, vb in zip(r, g, b):
            if vb >= 40 and vb >= vr + 24 and vb >= vg + 20:
                azuis += 1
    return azuis


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    programa, tela = sys.argv[1], sys.argv[2]
    if shutil.which('xvfb-run') is None:
        raise SystemExit('tela_login: xvfb-run não está instalado (scripts/install-deps o instala)')
    pasta = tempfile.mkdtemp(prefix='kolt-tela.')
    try:
        quadro = os.path.join(pasta, 'quadro')
        dados = os.path.join(pasta, 'dados')
        travas = os.path.join(pasta, 'travas')
        for p in (quadro, dados, travas):
            os.mkdir(p)
        ambiente = dict(os.environ, KOLT_DATA=dados, FIREBIRD_LOCK=travas)
        for nome in ('QT_QPA_PLATFORM', 'DISPLAY', 'WAYLAND_DISPLAY'):
            ambiente.pop(nome, None)
        processo = subprocess.Popen(
            ['xvfb-run', '-a', '-s', '-screen 0 %s -fbdir %s' % (tela, quadro), programa],
            env=ambiente, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        arquivo = os.path.join(quadro, 'Xvfb_screen0')
        azuis = 0
        limite = time.monotonic() + PRAZO_SEGUNDOS
        try:
            while time.monotonic() < limite:
                time.sleep(1)
                if processo.poll() is not None:
                    raise SystemExit('tela_login: o programa terminou antes de a janela de login aparecer')
                if os.path.exists(arquivo):
                    azuis = pixels_azuis(arquivo)
                    if azuis >= PIXELS_AZUIS_MINIMOS:
                        print('tela_login: a janela de login está desenhada (%d pixels do seu fundo)' % azuis)
                        return 0
        finally:
            try:
                os.killpg(processo.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                processo.wait(timeout=20)
            except subprocess.TimeoutExpired:
                os.killpg(processo.pid, signal.SIGKILL)
                processo.wait()
        print('tela_login: em %d s a janela de login não apareceu desenhada (%d pixels do seu fundo)'
              % (PRAZO_SEGUNDOS, azuis))
        return 1
    finally:
        shutil.rmtree(pasta, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
