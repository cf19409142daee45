/*
 * Records issued documents, with their numbers, validation codes and PDF bytes, in
 * UVE_DOCUMENTOS_EMISSAO. A document takes one of two paths: GerarCodigoValidacao has a database
 * procedure create the row and GravarRelDB later fills in its PDF, or InserirDocumentoEmitido
 * numbers and inserts a complete row at once. Numbers are the highest existing one plus one, so
 * the lock, the reading and the writing must share one transaction. UVE_DOCUMENTOS_TIPO is the
 * catalogue of kinds, and its rows also serve as locks.
 */
#include "DocumentosEmitidos.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "TravaNomeada.h"

namespace {

const QString docemi_DescricaoCLV = QStringLiteral("CLV - Geração de Código de Veracidade");

// Emissions of one kind wait for each other here: the kind's catalogue row
// stays locked until the caller's transaction ends, so the greatest number
// read next already counts the other clerk's committed document. A kind with
// no catalogue row has nothing to lock and is numbered as it stands.
void docemi_TravarTipo(const QString &conexao, int tipo)
{
    TConsulta trava(conexao);
    trava.Preparar(QStringLiteral("select REFERENCIAL from UVE_DOCUMENTOS_TIPO where REFERENCIAL = :TIPO")
                   + TDialeto::DaConexao(trava.Conexao()).TravaLinha());
    trava.Vincular(QStringLiteral("TIPO"), tipo);
    trava.Executar();
    // The rows are fetched although nothing uses them, since a server may lock a row only when it
    // is fetched.
    while (trava.Proximo()) {
    }
}

// Numbers run separately for each kind and year. The first document finds no maximum, which
// converts to 0 and gives 1; after 41 comes 42. Call it only after docemi_TravarTipo in the same
// transaction, or two stations could read the same maximum.
int docemi_ProximoNumero(const QString &conexao, int tipo, const QString &ano)
{
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral("select max(NUMERO) from UVE_DOCUMENTOS_EMISSAO "
                                     "where TIPO = :TIPO and ANO = :ANO"));
    consulta.Vincular(QStringLiteral("TIPO"), tipo);
    consulta.Vincular(QStringLiteral("ANO"), ano);
    return consulta.ValorUnico().toInt() + 1;
}

// The row's key comes from a generator, independent of NUMERO. Generators do not go back with a
// transaction, so an abandoned insertion leaves a gap in the keys.
qint64 docemi_ProximoReferencial(const QString &conexao)
{
    TConsulta consulta(conexao);
    const TDialeto dialeto = TDialeto::DaConexao(consulta.Conexao());
    consulta.Preparar(dialeto.SelectSemTabela(QStringLiteral("$$gen_id(UVE_DOCUMENTOS_EMISSAO_GN, 1)$$ as ID")));
    return consulta.ValorUnico().toLongLong();
}

} // namespace

// Returns the code and puts the new row's key in ARefCertidao, the value GravarRelDB takes to
// attach the PDF. If the procedure returns no row, the code is empty and ARefCertidao keeps what
// the caller had in it.
QString GerarCodigoValidacao(const QString &ATpCertidao, const QString &AInscricao, int ARefOrigem, int ATpEmissao,
                             int &ARefCertidao, const QString &AModulo)
{
    TTransacao transacao(AliasPadrao);
    // The procedure numbers the new row with the year's highest number plus
    // one: it draws under the lock of that numbering, as every other writer
    // of the year's certificate numbers does, so that two stations never
    // get the same number.
    TravarNome(AliasPadrao, TravaDaNumeracao(QStringLiteral("UVE_DOCUMENTOS_EMISSAO"), QStringLiteral("NUMERO")));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select * from CRYPTOSTR(:INSCRICAO, :TPCERTIDAO, :TPEMISSAO, :MODULO, "
                                     ":REFORIGEM, :IDUSUARIO)"));
    consulta.Vincular(QStringLiteral("INSCRICAO"), AInscricao);
    consulta.Vincular(QStringLiteral("TPCERTIDAO"), ATpCertidao);
    consulta.Vincular(QStringLiteral("TPEMISSAO"), ATpEmissao);
    // An empty module means the one of the session.
    consulta.Vincular(QStringLiteral("MODULO"), AModulo.isEmpty() ? Info.Modulo : AModulo);
    consulta.Vincular(QStringLiteral("REFORIGEM"), ARefOrigem);
    consulta.Vincular(QStringLiteral("IDUSUARIO"), Info.Codigo_Usuario);
    consulta.Executar();
    QString codigo;
    if (consulta.Proximo()) {
        // Read by position, so the order of the procedure's output columns matters: the code
        // first, then the key.
        codigo = consulta.Valor(0).toString();
        ARefCertidao = consulta.Valor(1).toInt();
    }
    transacao.Confirmar();
    return codigo;
}

bool AuditarRel(const QString &ATipo)
{
    bool ok = false;
    // Text that is not a whole number names no kind and gives false without asking the database.
    const int tipo = ATipo.trimmed().toInt(&ok);
    if (!ok)
        return false;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select AUDITAR from UVE_DOCUMENTOS_TIPO where REFERENCIAL = :REFERENCIAL"));
    consulta.Vincular(QStringLiteral("REFERENCIAL"), tipo);
    const QVariant auditar = consulta.ValorUnico();
    if (!auditar.isValid() || auditar.isNull() || auditar.toInt() == 0)
        return true;
    if (auditar.toInt() == 2)
        return Dialogos().Pergunta(QStringLiteral("Salvar Documento"),
                                   QStringLiteral("Deseja salvar o documento no banco de dados?"));
    return false;
}

// With a key from GerarCodigoValidacao the PDF goes into that existing row and AInserirRel is not
// looked at. Without one, a new row is made only if AInserirRel asks for it; when it does not,
// nothing is written and the result is true.
bool GravarRelDB(const QByteArray &APdf, int ATipo, int ARefOrigem, int ARefCertidao, bool AInserirRel,
                 const QString &ACodVal)
{
    if (ARefCertidao > 0) {
        TTransacao transacao(AliasPadrao);
        TConsulta consulta(AliasPadrao);
        // The condition on DOCUMENTO lets only the first PDF in: a row that already holds one is
        // left unchanged.
        consulta.Preparar(QStringLiteral("update UVE_DOCUMENTOS_EMISSAO set DOCUMENTO = :DOCUMENTO "
                                         "where REFERENCIAL = :REFERENCIAL and DOCUMENTO is null"));
        consulta.Vincular(QStringLiteral("DOCUMENTO"), APdf);
        consulta.Vincular(QStringLiteral("REFERENCIAL"), ARefCertidao);
        consulta.Executar();
        transacao.Confirmar();
        return true;
    }
    if (!AInserirRel)
        return true;
    try {
        // Here a failure becomes a message and false. Errors of the update above pass on to the
        // caller as exceptions.
        InserirDocumentoEmitido(AliasPadrao, APdf, ATipo, ARefOrigem, ACodVal);
    } catch (const EKoltErro &erro) {
        Dialogos().Mensagem(QStringLiteral("Erro"),
                            QStringLiteral("Erro ao gravar documento!\n") + erro.Mensagem(),
                            IDialogos::TIcone::Erro);
        return false;
    }
    return true;
}

// The order matters: open the transaction, lock the kind, read the highest number, insert,
// confirm. Confirming releases the kind for the next station, which by then sees this number. The
// number returned is the one within the kind and year, not the row's key.
int InserirDocumentoEmitido(const QString &AConexao, const QByteArray &APdf, int ATipo, int ARefOrigem,
                            const QString &ACodVal)
{
    TTransacao transacao(AConexao);
    docemi_TravarTipo(AConexao, ATipo);
    // The year comes from the session's date, and the same text both selects the numbering and is
    // stored in ANO.
    const QString ano = QString::number(Info.Data.year());
    const int numero = docemi_ProximoNumero(AConexao, ATipo, ano);
    TConsulta insercao(AConexao);
    const TDialeto dialeto = TDialeto::DaConexao(insercao.Conexao());
    // The dialect's expression for the current time is put into the SQL text itself, as it is not
    // a value that can be bound.
    insercao.Preparar(QStringLiteral("insert into UVE_DOCUMENTOS_EMISSAO (REFERENCIAL, REF_ORIGEM, TIPO, NUMERO, ANO, "
                                     "DATA, USUARIO, DOCUMENTO, COD_CERTIDAO, MODULO) values (:REFERENCIAL, "
                                     ":REF_ORIGEM, :TIPO, :NUMERO, :ANO, %1, :USUARIO, :DOCUMENTO, :COD_CERTIDAO, '-')")
                          .arg(dialeto.Agora()));
    insercao.Vincular(QStringLiteral("REFERENCIAL"), docemi_ProximoReferencial(AConexao));
    insercao.Vincular(QStringLiteral("REF_ORIGEM"), ARefOrigem);
    insercao.Vincular(QStringLiteral("TIPO"), ATipo);
    insercao.Vincular(QStringLiteral("NUMERO"), numero);
    insercao.Vincular(QStringLiteral("ANO"), ano);
    insercao.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
    insercao.Vincular(QStringLiteral("DOCUMENTO"), APdf);
    insercao.Vincular(QStringLiteral("COD_CERTIDAO"), ACodVal);
    insercao.Executar();
    transacao.Confirmar();
    return numero;
}

// Makes sure the CLV kind exists and then draws a code that is tied to no registration or origin
// row. The inner block ends the first transaction before GerarCodigoValidacao opens its own. The
// new row's key is not passed on; callers get only the code.
QString getCodigoVeracidadeRel()
{
    {
        // Selected from the server's one-row relation, so the type is made
        // also on a database that has no client row yet.
        TTransacao transacao(AliasPadrao);
        TConsulta maior(AliasPadrao);
        maior.Preparar(QStringLiteral("select max(REFERENCIAL) from UVE_DOCUMENTOS_TIPO"));
        const int referencial = maior.ValorUnico().toInt() + 1;
        TConsulta insercao(AliasPadrao);
        const TDialeto dialeto = TDialeto::DaConexao(insercao.Conexao());
        // When the description is already there, the select yields no row and nothing is inserted,
        // so repeated calls add no second kind. The casts give the parameters a type, which a
        // server cannot infer for a bare parameter in a select list.
        insercao.Preparar(QStringLiteral("insert into UVE_DOCUMENTOS_TIPO (REFERENCIAL, TABELA, DESCRICAO, AUDITAR) ")
                          + dialeto.SelectSemTabela(QStringLiteral("cast(:REFERENCIAL as integer), 0, "
                                                                   "cast(:DESCRICAO as varchar(60)), 0"))
                          + QStringLiteral(" where not exists (select 1 from UVE_DOCUMENTOS_TIPO DT "
                                           "where DT.DESCRICAO = :DESCRICAO2)"));
        insercao.Vincular(QStringLiteral("REFERENCIAL"), referencial);
        insercao.Vincular(QStringLiteral("DESCRICAO"), docemi_DescricaoCLV);
        insercao.Vincular(QStringLiteral("DESCRICAO2"), docemi_DescricaoCLV);
        insercao.Executar();
        transacao.Confirmar();
    }
    int refCertidao = 0;
    return GerarCodigoValidacao(QStringLiteral("CLV"), QString(), 0, 0, refCertidao, Info.Modulo);
}

// A row whose DOCUMENTO is still null, as before GravarRelDB fills it, gives an empty array.
QByteArray LerDocumentoEmitido(int ARef)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select DOCUMENTO from UVE_DOCUMENTOS_EMISSAO where REFERENCIAL = :REFERENCIAL"));
    consulta.Vincular(QStringLiteral("REFERENCIAL"), ARef);
    return consulta.ValorUnico().toByteArray();
}
