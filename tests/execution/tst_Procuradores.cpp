// The attorneys' office staff on both servers: the save checks every
// required field first and writes the row, his digits and his links in one
// unit; a member may not leave a court without an active member; a delete
// takes his digits and links along and is refused while processes name him;
// the users offered exclude the administrator's login.

#include "Procuradores.h"

#include "AmbienteTeste.h"
#include "ArquivosHostis.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CertificadoProcurador.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "Excecoes.h"
#include "Info.h"

#include <gtest/gtest.h>

namespace {

class Procuradores : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FUsuario = Info.Codigo_Usuario;
        Info.Codigo_Usuario = 1;
    }
    void TearDown() override
    {
        Info.Codigo_Usuario = FUsuario;
        TesteBancoDividas::TearDown();
    }

    void Membro(int id, const QString &ativo = QStringLiteral("S"))
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO, NR_OAB, UF_OAB) "
                                   "values (:ID, :NOME, :ATIVO, '1234', 'SP')"),
                    {{QStringLiteral("ID"), id}, {QStringLiteral("NOME"), QStringLiteral("Membro %1").arg(id)},
                     {QStringLiteral("ATIVO"), ativo}});
    }
    void Vara(int id, int numero)
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_VARAS (ID_VARA, NR_VARA, ST_VARA) values (:ID, :NR, 1)"),
                    {{QStringLiteral("ID"), id}, {QStringLiteral("NR"), numero}});
    }
    void Vinculo(int procurador, int vara, int st)
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PROCURADORES_VARAS (ID_PROCURADOR, ID_VARA, ST_PROCURADOR_VARA) "
                                   "values (:P, :V, :S)"),
                    {{QStringLiteral("P"), procurador}, {QStringLiteral("V"), vara}, {QStringLiteral("S"), st}});
    }
    void AbrirEdicao(TConjuntoDados &edicao, int id)
    {
        edicao.DefinirConexao(AliasPadrao);
        edicao.DefinirSQL(SQLEdicaoProcurador);
        edicao.DefinirParametro(QStringLiteral("id"), id);
        edicao.Abrir();
    }
    int Contar(const QString &sql, int id)
    {
        return ValorUnicoSQL(AliasPadrao, sql, {{QStringLiteral("ID"), id}}).toInt();
    }
    QString Ativo(int id)
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select ATIVO from KOLT_PROCURADORES where ID_PROCURADOR = :ID"),
                             {{QStringLiteral("ID"), id}})
            .toString()
            .trimmed();
    }
    QList<int> Faixas(int id)
    {
        return InteirosSQL(AliasPadrao,
                           QStringLiteral("select FAIXA from KOLT_PROCURADORES_FAIXA where ID_PROCURADOR = :ID order by FAIXA"),
                           {{QStringLiteral("ID"), id}});
    }

    int FUsuario = 0;
};

// Every empty field is named at once and nothing is written; a complete
// new member takes the next id with his digits and audit line; a digit of
// another member refuses the whole save.
TEST_P(Procuradores, NovoValidaPrimeiroEGravaTudoJunto)
{
    Membro(4);
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PROCURADORES_FAIXA (FAIXA, ID_PROCURADOR) values (7, 4)"), {});

    TConjuntoDados edicao;
    AbrirEdicao(edicao, -1);
    edicao.Adicionar();
    edicao.DefinirValor(QStringLiteral("NOME"), QStringLiteral("   "));
    const auto faltando = Lancado<ERecusa>([&] { GravarProcurador(edicao, opInserir, {1}); });
    ASSERT_TRUE(faltando.has_value());
    EXPECT_EQ(faltando->Titulo(), QStringLiteral("Validação"));
    EXPECT_EQ(faltando->Mensagem(), QStringLiteral("Os seguintes campos estão errados ou nulos: \r\n"
                                                   "Nome,\r\nAtivo,\r\nNúmero OAB,\r\nUF da OAB"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_PROCURADORES")).toInt(), 1);

    edicao.DefinirValor(QStringLiteral("NOME"), QStringLiteral("Ana Procuradora"));
    edicao.DefinirValor(QStringLiteral("ATIVO"), QStringLiteral("S"));
    edicao.DefinirValor(QStringLiteral("NR_OAB"), QStringLiteral("99887"));
    edicao.DefinirValor(QStringLiteral("UF_OAB"), QStringLiteral("SP"));
    const auto alheia = Lancado<ERecusa>([&] { GravarProcurador(edicao, opInserir, {1, 7}); });
    ASSERT_TRUE(alheia.has_value());
    EXPECT_TRUE(alheia->Mensagem().contains(QStringLiteral("7"))) << alheia->Mensagem().toStdString();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_PROCURADORES")).toInt(), 1);
    EXPECT_EQ(Faixas(4), QList<int>{7});

    const TProcuradorGravado gravado = GravarProcurador(edicao, opInserir, {1, 3});
    EXPECT_EQ(gravado.Id, 5);
    EXPECT_TRUE(gravado.VarasUnicoAtivo.isEmpty());
    EXPECT_EQ(Faixas(5), (QList<int>{1, 3}));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                           "'Inseriu o registro número 5 - Cadastro de Funcionários da Procuradoria'"))
                  .toInt(),
              1);

    // Unchecking every digit leaves him none.
    TConjuntoDados outra;
    AbrirEdicao(outra, 5);
    outra.Editar();
    GravarProcurador(outra, opEditar, {});
    EXPECT_TRUE(Faixas(5).isEmpty());
}

// Saved inactive: the only active member of a court stays active and the
// courts are named; otherwise every link of his goes inactive.
TEST_P(Procuradores, InativacaoConfereAsVaras)
{
    struct TCaso {
        const char *nome;
        int outroNaVara;   // -1: no court; 0: alone; 1: another active member; 2: another, inactive
        QString ativo;
        QList<int> varas;
        int vinculosAtivos;
    };
    int id = 10;
    for (const TCaso &caso : {TCaso{"sem vara", -1, QStringLiteral("N"), {}, 0},
                              TCaso{"único ativo", 0, QStringLiteral("S"), {100}, 1},
                              TCaso{"outro ativo", 1, QStringLiteral("N"), {}, 0},
                              TCaso{"outro inativo", 2, QStringLiteral("S"), {100}, 1}}) {
        SCOPED_TRACE(caso.nome);
        id += 10;
        Membro(id);
        if (caso.outroNaVara >= 0) {
            Vara(id, 100 + id);
            Vara(id + 1, 100);
            Vinculo(id, id + 1, 1);
            Vinculo(id, id, 0);
            if (caso.outroNaVara > 0) {
                Membro(id + 1);
                Vinculo(id + 1, id + 1, caso.outroNaVara == 1 ? 1 : 0);
            }
        }
        TConjuntoDados edicao;
        AbrirEdicao(edicao, id);
        edicao.Editar();
        edicao.DefinirValor(QStringLiteral("ATIVO"), QStringLiteral("N"));
        const TProcuradorGravado gravado = GravarProcurador(edicao, opEditar, {});
        EXPECT_EQ(gravado.VarasUnicoAtivo, caso.varas);
        EXPECT_EQ(Ativo(id), caso.ativo);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROCURADORES_VARAS "
                                        "where ID_PROCURADOR = :ID and ST_PROCURADOR_VARA = 1"),
                         id),
                  caso.vinculosAtivos);
    }
    EXPECT_EQ(MensagemUnicoAtivo({3, 12}), QStringLiteral("Funcionário da Procuradoria não pode ser inativado por ser o "
                                                          "único ativo da(s) vara(s)\r\n3\r\n12\r\n"));
}

// A member named by a process is kept; another goes with his digits and
// links, with the audit line.
TEST_P(Procuradores, ExclusaoLevaFaixasEVinculos)
{
    Membro(31);
    Membro(32);
    Vara(300, 3);
    Vinculo(31, 300, 1);
    Vinculo(32, 300, 1);
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PROCURADORES_FAIXA (FAIXA, ID_PROCURADOR) values (2, 32)"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS, ID_VARA, ID_PROCURADOR) values (9301, 0, 300, 31)"),
                {});

    const auto recusa = Lancado<ERecusa>([] { ExcluirProcurador(31); });
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Não é possível excluir o funcionário pois existem processos vinculados a ele"
                                                 "\r\nApenas é possível inativá-lo"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROCURADORES where ID_PROCURADOR = :ID"), 31), 1);

    ExcluirProcurador(32);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROCURADORES where ID_PROCURADOR = :ID"), 32), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROCURADORES_FAIXA where ID_PROCURADOR = :ID"), 32), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROCURADORES_VARAS where ID_PROCURADOR = :ID"), 32), 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                           "'Excluiu o registro número 32 - Cadastro de Funcionários da Procuradoria'"))
                  .toInt(),
              1);
}

// The module's users, directly or through a group; never the
// administrator's login, nor a user without rights in the module.
TEST_P(Procuradores, UsuariosDoModulo)
{
    const QString direitos(255, QLatin1Char('0'));
    CriarUsuarioTeste(9101, QStringLiteral("ADMINISTRADOR"));
    CriarUsuarioTeste(9102, QStringLiteral("DIRETO"));
    CriarUsuarioTeste(9103, QStringLiteral("DOGRUPO"));
    CriarUsuarioTeste(9104, QStringLiteral("OUTROMODULO"));
    GravarDireitosTeste(9101, QStringLiteral("KOLT"), direitos);
    GravarDireitosTeste(9102, QStringLiteral("KOLT"), direitos);
    GravarDireitosTeste(9104, QStringLiteral("ZEQ"), direitos);
    Banco().Executar(QStringLiteral("insert into UVE_GRUPO_USUARIOS (CODIGO_GRUPO, NOME_GRUPO) values (9100, 'PROCURADORIA')"));
    Banco().Executar(QStringLiteral("insert into UVE_COMPONENTES_GRUPO (CODIGO_GRUPO, CODIGO_USUARIO) values (9100, 9103)"));
    Banco().Executar(QStringLiteral("insert into UVE_ACESSOS_GRUPO (CODIGO, MODULO, ACESSOS) values (9100, 'KOLT', '1')"));

    const QList<int> usuarios = InteirosSQL(AliasPadrao, SQLUsuariosProcuradoria, {{QStringLiteral("MODULO"), QStringLiteral("KOLT")}});
    EXPECT_TRUE(usuarios.contains(9102));
    EXPECT_TRUE(usuarios.contains(9103));
    EXPECT_FALSE(usuarios.contains(9101));
    EXPECT_FALSE(usuarios.contains(9104));
}

// The certificate's subject comes out of a PKCS#12 file with its password;
// a wrong password or a missing file is refused without repeating the
// password.
TEST(CertificadoProcurador, AssuntoDoArquivoPkcs12)
{
    const QString arquivo = QStringLiteral(KOLT_DADOS_TESTE_EXECUCAO "/procuradora.p12");
    EXPECT_EQ(AssuntoCertificadoPkcs12(arquivo, QStringLiteral("segredo-95")), QStringLiteral("Ana Procuradora"));
    const auto errada = Lancado<ERecusa>([&] { AssuntoCertificadoPkcs12(arquivo, QStringLiteral("senha-errada-95")); });
    ASSERT_TRUE(errada.has_value());
    EXPECT_FALSE(errada->Mensagem().contains(QStringLiteral("senha-errada-95")));
    EXPECT_THROW(AssuntoCertificadoPkcs12(arquivo + QStringLiteral(".nao"), QStringLiteral("segredo-95")), ERecusa);

    // A pipe, a device, a folder or a file above the certificates' limit is
    // refused at once, saying why.
    const auto pasta = PastaTemporariaTeste(QStringLiteral("certificados"));
    for (const TArquivoHostil &hostil : ArquivosHostis(pasta->path(), TamanhoMaximoCertificado)) {
        SCOPED_TRACE(hostil.Nome);
        const TVigia vigia(QStringLiteral("A leitura de %1").arg(hostil.Caminho));
        const auto recusa =
            Lancado<ERecusa>([&] { AssuntoCertificadoPkcs12(hostil.Caminho, QStringLiteral("segredo-95")); });
        ASSERT_TRUE(recusa.has_value());
        EXPECT_TRUE(recusa->Mensagem().contains(hostil.Mensagem)) << recusa->Mensagem().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, Procuradores, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
