/*
 * Checks how certificates are numbered, recorded, looked up and read back, once for every server
 * the suite is instantiated with. Each test starts from an emission table that SetUp has emptied
 * and three document types keyed 11 to 13. Earlier certificates are planted by plain SQL, the
 * functions under test then issue or look up their own, and the outcome is read back from the
 * table. One test adds a second connection on a second thread, so that two units overlap on
 * purpose.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CodigoCertidao.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "SentencasPreparadas.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

// Certificates of debts on a database with the three certificate kinds.
class CodigoCertidao : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Emissions go before the types because REF_DOCUMENTO_TIPO in an emission holds the key of
        // a type.
        Banco().Executar(QStringLiteral("delete from UVE_DOCUMENTOS_EMISSAO"));
        Banco().Executar(QStringLiteral("delete from UVE_DOCUMENTOS_TIPO"));
        Tipo(11, QStringLiteral("CN - Certidão Negativa"));
        Tipo(12, QStringLiteral("CP - Certidão Positiva"));
        Tipo(13, QStringLiteral("CPN - Certidão Positiva com Efeito de Negativa"));
    }

    void Tipo(int referencial, const QString &descricao)
    {
        // The description is placed between quotes as it stands, so it must not contain a single
        // quote.
        Banco().Executar(QStringLiteral("insert into UVE_DOCUMENTOS_TIPO (REFERENCIAL, TABELA, DESCRICAO, AUDITAR) "
                                        "values (%1, 0, '%2', 0)")
                             .arg(referencial)
                             .arg(descricao));
    }

    // An emitted document of the origin with a code, emitted that many
    // days ago and valid for dias days.
    void Emitido(int referencial, int origem, const QString &codigo, int diasAtras, int dias)
    {
        const QString data = QDateTime::currentDateTime().addDays(-diasAtras).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // The key %1 also serves as NUMERO, so planted rows with different keys never share a
        // number. A null codigo becomes the bare SQL word null, whereas "-" is stored as text; the
        // validity test needs both forms.
        Banco().Executar(QStringLiteral("insert into UVE_DOCUMENTOS_EMISSAO (REFERENCIAL, REF_ORIGEM, TIPO, NUMERO, "
                                        "ANO, DATA, COD_CERTIDAO, DIAS_VALIDADE) values (%1, %2, 1, %1, '2026', "
                                        "cast('%3' as timestamp), %4, %5)")
                             .arg(referencial)
                             .arg(origem)
                             .arg(data, codigo.isNull() ? QStringLiteral("null") : QStringLiteral("'%1'").arg(codigo))
                             .arg(dias));
    }

    void Parametro(const QString &codigo, const QString &valor)
    {
        // The row is filed under whatever Info.Modulo holds at the time of the call, not under a
        // module the test names.
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR) "
                                        "values ('%1', '%2', '', 'N', '%3')").arg(Info.Modulo, codigo, valor));
    }

    // Counts every emission, planted rows included.
    int Contar() { return Banco().Valor(QStringLiteral("select count(*) from UVE_DOCUMENTOS_EMISSAO")).toInt(); }
};

} // namespace

TEST_P(CodigoCertidao, TipoDeDocumentoPelaSigla)
{
    EXPECT_EQ(RetornaRefTipoDocEmissao(QStringLiteral("CN")), 11);
    // "CP" is also the beginning of "CPN", so a lookup that compared only the first letters could
    // confuse 12 with 13.
    EXPECT_EQ(RetornaRefTipoDocEmissao(QStringLiteral("CP")), 12);
    EXPECT_EQ(RetornaRefTipoDocEmissao(QStringLiteral("CPN")), 13);
    EXPECT_EQ(RetornaRefTipoDocEmissao(QStringLiteral("XX")), -1);
}

// Numbered within the year from 1; the module's days of validity, 30 when
// it declares none; the kind's document type.
TEST_P(CodigoCertidao, GravaCertidoesNumeradasNoAno)
{
    // Last year's numbers do not count.
    Banco().Executar(QStringLiteral("insert into UVE_DOCUMENTOS_EMISSAO (REFERENCIAL, REF_ORIGEM, TIPO, NUMERO, ANO) "
                                    "values (900, 1, 1, 7, '%1')").arg(QDate::currentDate().year() - 1));
    // This call has to come before DIASCERT is inserted, as its row is the one expected to show
    // the default of 30 days. Its number must be 1; counting on from last year's 7 would give 8.
    ASSERT_TRUE(GravaCodCertidao(QStringLiteral("AB12.CD34"), QStringLiteral("CN"), QStringLiteral("IPTU"), 40, 1));
    // Inserted between the two issues, so the second row shows 90 only if the parameter is looked
    // up again and not remembered from the first call.
    Parametro(QStringLiteral("DIASCERT"), QStringLiteral("90"));
    ASSERT_TRUE(GravaCodCertidao(QStringLiteral("EF56.GH78"), QStringLiteral("CPN"), QStringLiteral("IPTU"), 41, 2));

    TConsulta consulta(AliasPadrao);
    // Leaves out the planted row 900; the order by NUMERO lines the rows up with the expected list
    // below.
    consulta.Preparar(QStringLiteral("select NUMERO, ANO, REF_ORIGEM, TIPO, MODULO, COD_CERTIDAO, DIAS_VALIDADE, "
                                     "REF_DOCUMENTO_TIPO, USUARIO from UVE_DOCUMENTOS_EMISSAO where REFERENCIAL <> 900 "
                                     "order by NUMERO"));
    consulta.Executar();
    const QString ano = QString::number(QDate::currentDate().year());
    struct Linha {
        int numero, origem, tipo;
        const char *codigo;
        int dias, tipoDocumento;
    };
    for (const Linha &l : {Linha{1, 40, 1, "AB12.CD34", 30, 11}, Linha{2, 41, 2, "EF56.GH78", 90, 13}}) {
        SCOPED_TRACE(l.numero);
        ASSERT_TRUE(consulta.Proximo());
        EXPECT_EQ(consulta.Valor(QStringLiteral("NUMERO")).toInt(), l.numero);
        EXPECT_EQ(consulta.Valor(QStringLiteral("ANO")).toString(), ano);
        EXPECT_EQ(consulta.Valor(QStringLiteral("REF_ORIGEM")).toInt(), l.origem);
        EXPECT_EQ(consulta.Valor(QStringLiteral("TIPO")).toInt(), l.tipo);
        EXPECT_EQ(consulta.Valor(QStringLiteral("MODULO")).toString(), QStringLiteral("IPTU"));
        EXPECT_EQ(consulta.Valor(QStringLiteral("COD_CERTIDAO")).toString(), QLatin1String(l.codigo));
        EXPECT_EQ(consulta.Valor(QStringLiteral("DIAS_VALIDADE")).toInt(), l.dias);
        EXPECT_EQ(consulta.Valor(QStringLiteral("REF_DOCUMENTO_TIPO")).toInt(), l.tipoDocumento);
        EXPECT_EQ(consulta.Valor(QStringLiteral("USUARIO")).toInt(), Info.Codigo_Usuario);
    }
    EXPECT_FALSE(consulta.Proximo());

    // A code the column cannot hold: refused, nothing written.
    EXPECT_FALSE(GravaCodCertidao(QString(60, u'9'), QStringLiteral("CN"), QStringLiteral("IPTU"), 42, 1));
    // The planted row 900 and the two certificates issued above; a fourth would mean the refused
    // code left a row behind.
    EXPECT_EQ(Contar(), 3);
}

// Two stations issuing a certificate at once: the second one's number is
// drawn after the first one's unit ends, so the two never share a number,
// whether it is recorded here or by the procedure that makes its code. The
// other station here draws and inserts by hand on a connection of its own,
// holding its unit open while this one issues.
TEST_P(CodigoCertidao, DuasEstacoesNuncaTiramOMesmoNumero)
{
    // Both ways of issuing are reduced to a yes or no so that one scenario serves them. Both issue
    // for origin 40, the key by which the number is read back at the end.
    struct Caso
    {
        const char *nome;
        std::function<bool()> emitir;
    };
    const Caso casos[] = {
        {"código gravado",
         [] { return GravaCodCertidao(QStringLiteral("AB12.CD34"), QStringLiteral("CN"), QStringLiteral("IPTU"), 40, 1); }},
        {"código do procedimento",
         [] {
             // Only emptiness is judged here; the query on REF_ORIGEM 40 below shows whether a row
             // was recorded.
             return !CryptoCertidao(QStringLiteral("01.02.003"), QStringLiteral("IPTU"), 40, 30, QStringLiteral("CN"))
                         .isEmpty();
         }},
    };
    const QString ano = QString::number(QDate::currentDate().year());
    // Copied on this thread, so the other one can open its connection without touching Banco().
    const TParametrosConexao parametros = Banco().Parametros();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Banco().Executar(QStringLiteral("delete from UVE_DOCUMENTOS_EMISSAO"));
        // The highest number so far is 4, so the other station should draw 5 and this one 6.
        Banco().Executar(QStringLiteral("insert into UVE_DOCUMENTOS_EMISSAO (REFERENCIAL, REF_ORIGEM, TIPO, NUMERO, "
                                        "ANO) values (900, 1, 1, 4, '%1')").arg(ano));
        // The two flags are read while both threads run, hence atomic. The number and the error
        // text are plain variables because they are read only after join.
        std::atomic<bool> sorteou{false};
        std::atomic<bool> confirmou{false};
        int numeroDaOutra = 0;
        std::string falha;
        std::thread outra([&] {
            const QString nome = QStringLiteral("kolt_teste_certidao_outra");
            try {
                // A Qt database connection may be used only by the thread that opened it, so this
                // thread opens and removes its own.
                AbrirConexao(nome, parametros);
                {
                    // The inner block ends the transaction and the query before RemoverConexao
                    // drops the connection they use.
                    TTransacao unidade(nome);
                    numeroDaOutra = ProximoNumeroMacroTravado(nome, QStringLiteral("UVE_DOCUMENTOS_EMISSAO"),
                                                              QStringLiteral("NUMERO"),
                                                              QStringLiteral("ANO = '%1'").arg(ano));
                    TConsulta insere(nome);
                    insere.Preparar(QStringLiteral("insert into UVE_DOCUMENTOS_EMISSAO (REFERENCIAL, REF_ORIGEM, "
                                                   "TIPO, NUMERO, ANO) values (901, 2, 1, :NUMERO, :ANO)"));
                    insere.Vincular(QStringLiteral("NUMERO"), numeroDaOutra);
                    insere.Vincular(QStringLiteral("ANO"), ano);
                    insere.Executar();
                    // Raised only after the draw and the insert, so the main thread starts issuing
                    // while this unit is still open.
                    sorteou = true;
                    // Keeps the unit open long enough for the other issue to run into it. Without
                    // a wait on the lock, that issue would finish before confirmou is set.
                    std::this_thread::sleep_for(std::chrono::milliseconds(700));
                    // Set before the commit, not after: the commit is what releases the waiting
                    // issue, which could otherwise return and read false although it had waited.
                    confirmou = true;
                    unidade.Confirmar();
                }
            } catch (const std::exception &erro) {
                // An exception leaving the thread function would end the whole process, so its
                // text is kept for the check after join. Raising sorteou here frees the main
                // thread from its polling loop.
                falha = erro.what();
                sorteou = true;
            }
            RemoverConexao(nome);
        });
        while (!sorteou)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool emitiu = c.emitir();
        // Sampled before join, since after a successful run of the other thread the flag is true
        // whether or not this issue waited.
        const bool esperou = confirmou;
        // Comes before the assertions because a failed ASSERT returns at once, and destroying a
        // thread that is still joinable ends the process.
        outra.join();
        ASSERT_EQ(falha, "");
        ASSERT_TRUE(emitiu);
        EXPECT_TRUE(esperou);
        EXPECT_EQ(numeroDaOutra, 5);
        EXPECT_EQ(Banco().Valor(QStringLiteral("select NUMERO from UVE_DOCUMENTOS_EMISSAO where REF_ORIGEM = 40")).toInt(),
                  6);
        // Three rows with the numbers 4, 5 and 6; a shared number would make the count 2.
        EXPECT_EQ(Banco().Valor(QStringLiteral("select count(distinct NUMERO) from UVE_DOCUMENTOS_EMISSAO")).toInt(), 3);
    }
}

TEST_P(CodigoCertidao, CodigoValidoSoDentroDaValidade)
{
    // Each origin has a single row, so each answer below depends on one condition. Issued 10 days
    // ago for 30 days, this one has 20 left; the row of origin 53, issued 40 days ago for 30, ran
    // out 10 days ago.
    Emitido(1, 50, QStringLiteral("AB12.CD34"), 10, 30);
    Emitido(2, 51, QStringLiteral("-"), 0, 30);
    Emitido(3, 52, QString(), 0, 30);
    Emitido(4, 53, QStringLiteral("AB12.CD34"), 40, 30);
    EXPECT_TRUE(ExisteCodCertidaoValida(50));
    EXPECT_FALSE(ExisteCodCertidaoValida(51));   // "-" is no code
    EXPECT_FALSE(ExisteCodCertidaoValida(52));
    EXPECT_FALSE(ExisteCodCertidaoValida(53));   // expired
    // No row has origin 0, so this is the case of a debt without any certificate.
    EXPECT_FALSE(ExisteCodCertidaoValida(0));
}

// The code the procedure makes for a certificate reads back as valid for
// the same inscription only.
TEST_P(CodigoCertidao, CodigoDoProcedimentoLidoDeVolta)
{
    const QString codigo = CryptoCertidao(QStringLiteral("01.02.003"), QStringLiteral("IPTU"), 40, 30, QStringLiteral("CN"));
    ASSERT_FALSE(codigo.isEmpty());
    // A failed write can also come back as text, so a code that is not empty is not yet proof of
    // success.
    EXPECT_NE(codigo, QStringLiteral("ERRO AO GRAVAR"));
    // Only the beginning is compared, which leaves the rest of the message free to vary.
    EXPECT_TRUE(DescryptoCertidao(QStringLiteral("01.02.003"), codigo).startsWith(QStringLiteral("DOCUMENTO VÁLIDO ATÉ")))
        << DescryptoCertidao(QStringLiteral("01.02.003"), codigo).toStdString();
    EXPECT_EQ(DescryptoCertidao(QStringLiteral("09.09.999"), codigo), QStringLiteral("DOCUMENTO NÃO ENCONTRADO"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, CodigoCertidao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
