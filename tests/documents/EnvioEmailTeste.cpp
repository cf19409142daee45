/*
 * Prepares the database and global state the e-mail sending tests start from. SetUp writes the
 * persons and source 1, then calls Layout, which stores the RTF that CorpoLayout builds around two
 * ete_Figura pictures. A test adds a server row with Servidor and sets up the SMTP double with
 * ConfiguracaoDupla; both use Usuario and Senha, so the logins can match. TearDown puts the global
 * names back.
 */
#include "EnvioEmailTeste.h"

#include "AutoridadeTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Criptografia.h"
#include "FontesEmail.h"
#include "Info.h"
#include "Win1252.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

namespace {

// An 8 by 6 pixel picture as an RTF group, its PNG bytes in hexadecimal. The goal sizes are twips,
// 15 to a pixel at 96 dpi: 8 x 15 = 120 and 6 x 15 = 90.
QString ete_Figura(const QColor &cor)
{
    QImage imagem(8, 6, QImage::Format_RGB32);
    imagem.fill(cor);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return QStringLiteral("{\\pict\\pngblip\\picw8\\pich6\\picwgoal120\\pichgoal90 %1}")
        .arg(QString::fromLatin1(png.toHex()));
}

} // namespace

void TesteEnvioEmail::SetUp()
{
    TesteBanco::SetUp();
    FPasta = PastaTemporariaTeste(QStringLiteral("email"));
    // The path lies inside FPasta, so the folder is made first and TearDown drops it last.
    FChave = std::make_unique<TVariavelAmbiente>("KOLT_CHAVE_SEGREDOS", FPasta->filePath(QStringLiteral("chave")));
    // The exchange sets the test value and keeps the old one for TearDown, since Info outlives the
    // test.
    FModulo = std::exchange(Info.Modulo, QStringLiteral("KOLT"));
    FCliente = std::exchange(Info.Cliente.ClienteExtenso, NomeCliente());

    Banco().Executar(QStringLiteral("create table ENV_PESSOAS (ID integer not null primary key, NOME varchar(60), "
                                    "EMAIL varchar(100))"));
    Banco().Executar(QStringLiteral("insert into ENV_PESSOAS values (1, 'Ana Conceição', 'ana@kolt.test')"));
    Banco().Executar(QStringLiteral("insert into ENV_PESSOAS values (2, 'Bruno', 'bruno@kolt.test')"));
    Banco().Executar(QStringLiteral("insert into ENV_PESSOAS values (3, 'Carla', '')"));
    Banco().Executar(QStringLiteral("insert into ENV_PESSOAS values (4, 'Davi', 'davi@kolt.test')"));
    Banco().Executar(QStringLiteral("insert into ROJ_ARQUIVO_EMAIL_SQL (ID_ARQUIVO, NOME_ARQUIVO, MODULO, SQL_SELECT, SQL_WHERE) "
                                    "values (1, 'Pessoas', 'KOLT', 'A.ID, A.NOME, A.EMAIL FROM ENV_PESSOAS A', 'A.ID < 100')"));
    // Takes the same texts as the row above, so change both together. The throw stops the test
    // here instead of letting it run on a source that does not open.
    if (!TFontesEmail::ValidaSQL(1, QStringLiteral("A.ID, A.NOME, A.EMAIL FROM ENV_PESSOAS A"), QStringLiteral("A.ID < 100"),
                                 true))
        throw EKoltErro(QStringLiteral("a fonte de teste não abre"));
    Layout(1, QStringLiteral("Cobrança"), CorpoLayout(QStringLiteral("Prezado(a) [[NOME]], em <<DATA>>:")));
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update ROJ_EMAIL_LAYOUT set COM_COPIA = :C, COM_COPIA_OCULTA = :O, REPLY_TO = :R "
                               "where ID_EMAIL = 1"),
                {{QStringLiteral("C"), QStringLiteral("copia@kolt.test")},
                 {QStringLiteral("O"), QStringLiteral("oculta@kolt.test")},
                 {QStringLiteral("R"), QStringLiteral("resposta@kolt.test")}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ROJ_EMAIL_PARAMETRO (ID_PARAMETRO, ID_EMAIL, NOME_PARAMETRO, DS_PARAMETRO, "
                               "VL_PARAMETRO) values (1, 1, 'data', 'Data', '25/03/2024')"),
                {});
    // The length is explicit because a C string would end at the zero byte, after 14 characters.
    // The 18 bytes are those 14, then 0, 1 and 255, and the literal's own closing zero.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ROJ_EMAIL_ANEXO (ID_ANEXO, ID_EMAIL, DS_ANEXO, EXT_ANEXO, ANEXO) "
                               "values (1, 1, 'relatorio', 'pdf', :A)"),
                {{QStringLiteral("A"), QByteArray("%PDF-1.4 teste\0\x01\xff", 18)}});
}

void TesteEnvioEmail::TearDown()
{
    Info.Modulo = FModulo;
    Info.Cliente.ClienteExtenso = FCliente;
    FChave.reset();
    FPasta.reset();
    TesteBanco::TearDown();
}

QString TesteEnvioEmail::CorpoLayout(const QString &texto)
{
    // The text goes in unescaped, so a brace or backslash in it acts as RTF. Different colours let
    // a test tell the pictures apart.
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 ") + texto +
           QStringLiteral("\\par ") + ete_Figura(Qt::red) + QStringLiteral(" e ") + ete_Figura(Qt::blue) +
           QStringLiteral("\\par}");
}

void TesteEnvioEmail::Servidor(int id, int porta, int criptografia, int usarTls, const QString &senhaGuardada)
{
    // Only a null senhaGuardada, the default, stores Senha() encrypted; an empty, non-null one is
    // stored as given.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ROJ_SERVIDOR_EMAIL (ID_SERVIDOR, END_SMTP, PORTA, LOGIN, SENHA, ATIVO, "
                               "CRIPTOGRAFIA, USAR_TLS, TIPO_SERVIDOR) values (:I, '127.0.0.1', :P, :L, :S, 1, :C, :T, 1)"),
                {{QStringLiteral("I"), id},
                 {QStringLiteral("P"), porta},
                 {QStringLiteral("L"), Usuario()},
                 {QStringLiteral("S"), senhaGuardada.isNull() ? CriptografarSenha(Senha()) : senhaGuardada},
                 {QStringLiteral("C"), criptografia},
                 {QStringLiteral("T"), usarTls}});
}

void TesteEnvioEmail::Layout(int id, const QString &nome, const QString &corpo)
{
    // The body goes in as Windows-1252 bytes, matching the code page CorpoLayout declares.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ROJ_EMAIL_LAYOUT (ID_EMAIL, NOME_EMAIL, ID_ARQUIVO, ASSUNTO, RELATORIO) "
                               "values (:I, :N, 1, :A, :R)"),
                {{QStringLiteral("I"), id},
                 {QStringLiteral("N"), nome},
                 {QStringLiteral("A"), Assunto()},
                 {QStringLiteral("R"), ParaWin1252(corpo)}});
}

TServidorSmtpTeste::TConfiguracao TesteEnvioEmail::ConfiguracaoDupla(TServidorSmtpTeste::TModo modo, bool confiavel) const
{
    TServidorSmtpTeste::TConfiguracao configuracao;
    configuracao.Modo = modo;
    // Certificate and key take the same flag, because a key fits only its own certificate.
    configuracao.Certificado = TAutoridadeTeste::Instancia().CertificadoServidor(confiavel);
    configuracao.Chave = TAutoridadeTeste::Instancia().ChaveServidor(confiavel);
    configuracao.Usuario = Usuario();
    configuracao.Senha = Senha();
    return configuracao;
}
