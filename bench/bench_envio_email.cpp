// The sending of an e-mail layout to the persons of a data source, on an
// embedded Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a
// server. The generator's set (with the report option) gets
// KOLT_BENCH_PESSOAS persons with an address (100,000 when unset), a source
// over them and a layout with a field, a parameter and a picture.
//   - reading the source as the sending reads it (read-only, one statement)
//     against the bare engine's prepared read of the same rows;
//   - the whole sending to a local SMTP double on 127.0.0.1 (merge, HTML,
//     MIME, one connection), timed alone and reported as messages per
//     second.
//   build/bench/bench/kolt_bench_envio_email [--verbose] [--filtro=TEXTO]

#include "Banco.h"
#include "BancoSQL.h"
#include "ComparacaoBench.h"
#include "FonteEmailBench.h"
#include "Criptografia.h"
#include "EnvioEmail.h"
#include "FontesEmail.h"
#include "GeradorDividas.h"
#include "ServidorSmtpTeste.h"
#include "Win1252.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr quint32 bem_Semente = 1;
const QString bem_Usuario = QStringLiteral("bench@kolt.test");
const QString bem_Senha = QStringLiteral("senha-bench");
const QString bem_SQLNua = QStringLiteral(
    "select A.ID_PESSOA, A.NOME_RAZAO, A.EMAIL FROM ROJ_PESSOA A\nwhere (A.EMAIL IS NOT NULL)");

std::unique_ptr<TServidorSmtpTeste> bem_Dupla;
int bem_Mensagens = 0;
qint64 bem_Nanos = 0;

int bem_Pessoas()
{
    const int pedidas = qEnvironmentVariableIntValue("KOLT_BENCH_PESSOAS");
    return pedidas > 0 ? pedidas : 100000;
}

QString bem_Figura()
{
    QImage imagem(16, 16, QImage::Format_RGB32);
    imagem.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return QStringLiteral("{\\pict\\pngblip\\picw16\\pich16\\picwgoal240\\pichgoal240 %1}")
        .arg(QString::fromLatin1(png.toHex()));
}

void bem_Preparar()
{
    CriarTravasBench();
    CriarPessoasEFonteEmailBench(bem_Pessoas());
    const QString corpo = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 Prezado(a) "
                                         "[[NOME_RAZAO]], consta débito em <<DATA>>.\\par ") +
                          bem_Figura() + QStringLiteral("\\par}");
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ROJ_EMAIL_LAYOUT (ID_EMAIL, NOME_EMAIL, ID_ARQUIVO, ASSUNTO, RELATORIO) "
                               "values (1, 'Cobrança', 1, 'Aviso de débito', :R)"),
                {{QStringLiteral("R"), ParaWin1252(corpo)}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ROJ_EMAIL_PARAMETRO (ID_PARAMETRO, ID_EMAIL, NOME_PARAMETRO, VL_PARAMETRO) "
                               "values (1, 1, 'DATA', '25/03/2024')"),
                {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ROJ_SERVIDOR_EMAIL (ID_SERVIDOR, END_SMTP, PORTA, LOGIN, SENHA, ATIVO, "
                               "CRIPTOGRAFIA, USAR_TLS, TIPO_SERVIDOR) values (1, '127.0.0.1', :P, :L, :S, 1, 0, 0, 1)"),
                {{QStringLiteral("P"), bem_Dupla->Porta()},
                 {QStringLiteral("L"), bem_Usuario},
                 {QStringLiteral("S"), CriptografarSenha(bem_Senha)}});
}

TEnvioEmail bem_Envio()
{
    const TPreparoEnvioEmail preparo = TEnvioEmail::Preparar(1, 1);
    return TEnvioEmail(1, preparo.Servidores.at(preparo.Servidor));
}

TLadoBench bem_LeituraPrograma()
{
    return [] {
        return std::function<void()>([] {
            const TLinhasEnvioEmail lidas = bem_Envio().LerLinhas(TChavesEnvioEmail::Todos());
            if (lidas.Linhas.size() < bem_Pessoas())
                throw EKoltErro(QStringLiteral("a fonte leu %1 linhas").arg(lidas.Linhas.size()));
        });
    };
}

TLadoBench bem_LeituraNua()
{
    return [] {
        return std::function<void()>([] {
            TConsulta consulta(AliasPadrao);
            consulta.Query().setForwardOnly(true);
            consulta.Preparar(bem_SQLNua);
            consulta.Executar();
            QList<QVariantList> linhas;
            while (consulta.Proximo())
                linhas.append({consulta.Valor(0), consulta.Valor(1), consulta.Valor(2)});
            if (linhas.size() < bem_Pessoas())
                throw EKoltErro(QStringLiteral("a leitura nua leu %1 linhas").arg(linhas.size()));
        });
    };
}

TLadoBench bem_EnvioPrograma()
{
    return [] {
        return std::function<void()>([] {
            QElapsedTimer relogio;
            relogio.start();
            TEnvioEmail envio = bem_Envio();
            envio.EnviarLista(TChavesEnvioEmail::Todos());
            bem_Nanos = relogio.nsecsElapsed();
            bem_Mensagens = envio.Enviadas();
        });
    };
}

} // namespace

int main(int argc, char **argv)
{
    // Pictures are drawn and converted: a GUI application, offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir pasta;
    qputenv("KOLT_CHAVE_SEGREDOS", pasta.filePath(QStringLiteral("chave")).toLocal8Bit());
    TServidorSmtpTeste::TConfiguracao configuracao;
    configuracao.Usuario = bem_Usuario;
    configuracao.Senha = bem_Senha;
    bem_Dupla = std::make_unique<TServidorSmtpTeste>(configuracao);

    TOpcoesGerador opcoes{0, bem_Semente};
    opcoes.Dividas = 1;
    opcoes.Relatorios = true;
    const int resultado = ExecutarComparacaoBench(
        argc, argv, opcoes, QStringLiteral("kolt_bench_envio_email"),
        {{"leitura da fonte de e-mail", bem_LeituraPrograma(), bem_LeituraNua()},
         {"envio de e-mail ao duplo", bem_EnvioPrograma(), {}}},
        bem_Preparar);
    if (bem_Nanos > 0)
        std::printf("== último envio: %d mensagens, %.0f mensagens por segundo\n", bem_Mensagens,
                    bem_Mensagens / (double(bem_Nanos) / 1e9));
    bem_Dupla.reset();
    return resultado;
}
