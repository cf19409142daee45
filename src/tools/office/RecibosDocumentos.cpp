/*
 * Moves receipts between the table UVE_RECIBO_DOCUMENTO, an in-memory data set and the struct
 * TReciboDocumento. CarregarLista fills the data set, ReciboAtual turns its current record into a
 * struct, and Gravar or Excluir sends a struct back to the database. Neither of these two touches
 * the data set, so the list shows a change only after it is loaded again. Empty values are 0 or an
 * invalid date in the struct and null in the database, and the small helpers below convert between
 * the two.
 */
#include "RecibosDocumentos.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDB.h"

namespace {

const QString reci_SQL_LISTA = QStringLiteral("select * from UVE_RECIBO_DOCUMENTO where 0=0 order by DOCUMENTO");
// The kinds lent: the active entries of descriptive table 1.
const QString reci_SQL_TIPOS = QStringLiteral(
    "select CHAVE, DESCRICAO from UVE_TABELAS_DESCRITIVAS where (ID = :CARGA) and (ATIVA = 'S') order by CHAVE");
// Bound to :CARGA in TiposCarga as the ID of the descriptive table.
const int reci_TABELA_CARGA = 1;
const QString reci_SQL_USUARIOS = QStringLiteral("select CODIGO_USUARIO, NOME from UVE_USUARIOS order by NOME");

const QString reci_SQL_INSERIR = QStringLiteral(
    "insert into UVE_RECIBO_DOCUMENTO (CHAVE, TIPO_CARGA, DOCUMENTO, COMPLEMENTO, RESPONSAVEL, SAIDA, RETORNO, "
    "USUARIO_REG_SAIDA, USUARIO_REG_RETORNO) values (:CHAVE, :TIPO_CARGA, :DOCUMENTO, :COMPLEMENTO, "
    ":RESPONSAVEL, :SAIDA, :RETORNO, :USUARIO_REG_SAIDA, :USUARIO_REG_RETORNO)");
const QString reci_SQL_ALTERAR = QStringLiteral(
    "update UVE_RECIBO_DOCUMENTO set TIPO_CARGA = :TIPO_CARGA, DOCUMENTO = :DOCUMENTO, COMPLEMENTO = :COMPLEMENTO, "
    "RESPONSAVEL = :RESPONSAVEL, SAIDA = :SAIDA, RETORNO = :RETORNO, USUARIO_REG_SAIDA = :USUARIO_REG_SAIDA, "
    "USUARIO_REG_RETORNO = :USUARIO_REG_RETORNO where CHAVE = :CHAVE");

const QString reci_CHAVE_GERENCIA = QStringLiteral("UVE_GERI_RECIBO");

// A valid date is bound as that day at midnight; an invalid one becomes a null that still carries
// the date-time type.
QVariant reci_Data(const QDate &data)
{
    return data.isValid() ? QVariant(QDateTime(data, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime));
}

// User code 0 means no user and is bound as a null of integer type, so 0 itself is not stored.
QVariant reci_Usuario(int codigo)
{
    return codigo != 0 ? QVariant(codigo) : QVariant(QMetaType(QMetaType::Int));
}

// The inverse of reci_Data: takes a date or a date-time, drops the time, and gives an invalid date
// for null.
QDate reci_DataDoValor(const QVariant &valor)
{
    if (valor.isNull())
        return QDate();
    return valor.typeId() == QMetaType::QDate ? valor.toDate() : valor.toDateTime().date();
}

} // namespace

void TCadastroRecibos::CarregarLista(TConjuntoDados &dados)
{
    // The old fields go first, so the same data set can be loaded again without declaring its
    // columns twice.
    dados.Fechar();
    dados.RemoverCampos();
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CHAVE"), QMetaType::Int, QStringLiteral("Chave"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DOCUMENTO"), QMetaType::QString, QStringLiteral("Documento"), true, 20, 18));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("RESPONSAVEL"), QMetaType::QString, QStringLiteral("Responsável"), true, 50, 26));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("SAIDA"), QMetaType::QDate, QStringLiteral("Saida"), true, 0, 10));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("RETORNO"), QMetaType::QDate, QStringLiteral("Retorno"), true, 0, 10));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("TIPO_CARGA"), QMetaType::QString, QStringLiteral("Tipo da Carga"), false, 8));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("COMPLEMENTO"), QMetaType::QString, QStringLiteral("Complemento"), false, 50));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("USUARIO_REG_SAIDA"), QMetaType::Int,
                                    QStringLiteral("Registrou a Entrega"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("USUARIO_REG_RETORNO"), QMetaType::Int,
                                    QStringLiteral("Registrou a Devolução"), false));
    dados.DefinirCamposChave(QStringLiteral("CHAVE"));
    // Comes after the fields and the key are declared, since the data is created from them.
    dados.CriarDados();

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(reci_SQL_LISTA);
    consulta.Executar();
    // Holds the attached controls off until the method returns, so they do not follow each
    // appended row.
    const TControlesDesabilitados desabilitados(dados);
    while (consulta.Proximo()) {
        dados.Adicionar();
        for (const TCampo &campo : dados.Campos()) {
            // The field's name is also the column's name in the query, so a field declared above
            // must exist in the table under that name.
            const QVariant valor = consulta.Valor(campo.Nome);
            // A null column is not assigned at all, so the field stays as the appended row has it.
            if (valor.isNull())
                continue;
            // SAIDA and RETORNO are declared as dates, but the column may deliver a date-time; the
            // conversion keeps only the day.
            if (campo.Tipo == QMetaType::QDate)
                dados.DefinirValor(campo.Nome, reci_DataDoValor(valor));
            else
                dados.DefinirValor(campo.Nome, valor);
        }
        dados.Gravar();
    }
    dados.Primeiro();
}

// Null fields come out as 0, empty text or an invalid date, the values that Gravar turns back into
// null. Chave is copied too, and a value other than 0 makes a later Gravar an update.
TReciboDocumento TCadastroRecibos::ReciboAtual(const TConjuntoDados &dados)
{
    TReciboDocumento r;
    r.Chave = dados.Valor(QStringLiteral("CHAVE")).toInt();
    r.TipoCarga = dados.Valor(QStringLiteral("TIPO_CARGA")).toString();
    r.Documento = dados.Valor(QStringLiteral("DOCUMENTO")).toString();
    r.Complemento = dados.Valor(QStringLiteral("COMPLEMENTO")).toString();
    r.Responsavel = dados.Valor(QStringLiteral("RESPONSAVEL")).toString();
    r.Saida = reci_DataDoValor(dados.Valor(QStringLiteral("SAIDA")));
    r.Retorno = reci_DataDoValor(dados.Valor(QStringLiteral("RETORNO")));
    r.UsuarioRegSaida = dados.Valor(QStringLiteral("USUARIO_REG_SAIDA")).toInt();
    r.UsuarioRegRetorno = dados.Valor(QStringLiteral("USUARIO_REG_RETORNO")).toInt();
    return r;
}

QList<QPair<QString, QString>> TCadastroRecibos::TiposCarga()
{
    QList<QPair<QString, QString>> tipos;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(reci_SQL_TIPOS);
    consulta.Vincular(QStringLiteral("CARGA"), reci_TABELA_CARGA);
    consulta.Executar();
    while (consulta.Proximo())
        tipos.append({consulta.Valor(0).toString(), consulta.Valor(1).toString()});
    return tipos;
}

QString TCadastroRecibos::DescricaoTipoCarga(const QString &chave)
{
    // Goes through TiposCarga, so each call runs that query again; for many receipts, fetch the
    // list once and search it.
    for (const auto &tipo : TiposCarga()) {
        if (tipo.first == chave)
            return tipo.second;
    }
    return QString();
}

QList<QPair<int, QString>> TCadastroRecibos::Usuarios()
{
    QList<QPair<int, QString>> usuarios;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(reci_SQL_USUARIOS);
    consulta.Executar();
    while (consulta.Proximo())
        usuarios.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString()});
    return usuarios;
}

// Chave decides the path: 0 draws a key from the generator and inserts, another value updates the
// row with that key. Both statements use the same parameter names, so one set of bindings serves
// both.
void TCadastroRecibos::Gravar(TReciboDocumento &recibo)
{
    const bool novo = recibo.Chave == 0;
    TTransacao transacao(AliasPadrao);
    const int chave = novo ? static_cast<int>(getGeneratorValor(QStringLiteral("UVE_RECIBO_DOCUMENTO_G01"), 1))
                           : recibo.Chave;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(novo ? reci_SQL_INSERIR : reci_SQL_ALTERAR);
    consulta.Vincular(QStringLiteral("CHAVE"), chave);
    consulta.Vincular(QStringLiteral("TIPO_CARGA"), TextoOuNulo(recibo.TipoCarga));
    consulta.Vincular(QStringLiteral("DOCUMENTO"), TextoOuNulo(recibo.Documento));
    consulta.Vincular(QStringLiteral("COMPLEMENTO"), TextoOuNulo(recibo.Complemento));
    consulta.Vincular(QStringLiteral("RESPONSAVEL"), TextoOuNulo(recibo.Responsavel));
    consulta.Vincular(QStringLiteral("SAIDA"), reci_Data(recibo.Saida));
    consulta.Vincular(QStringLiteral("RETORNO"), reci_Data(recibo.Retorno));
    consulta.Vincular(QStringLiteral("USUARIO_REG_SAIDA"), reci_Usuario(recibo.UsuarioRegSaida));
    consulta.Vincular(QStringLiteral("USUARIO_REG_RETORNO"), reci_Usuario(recibo.UsuarioRegRetorno));
    try {
        // EFormaResultado is taken as a missing row, as when an entry was deleted after the list
        // was loaded, and is replaced by a message the clerk can act on.
        consulta.ExecutarUmaLinha();
    } catch (const EFormaResultado &) {
        throw EKoltErro(QStringLiteral("O documento não foi encontrado. Atualize a lista e tente novamente."));
    }
    // Written before Confirmar, so an exception here leaves the receipt unconfirmed too.
    AuditarAcessoNoPrograma(reci_CHAVE_GERENCIA, (novo ? QStringLiteral("Incluiu documento: ") : QStringLiteral("Alterou documento: "))
                 + recibo.Documento);
    transacao.Confirmar();
    // The key is handed back only after the commit. If an insert fails, Chave stays 0 and another
    // attempt is still an insert.
    recibo.Chave = chave;
}

// Only Chave picks the row; Documento serves the audit text, so both must come from the same
// record, as ReciboAtual gives them.
void TCadastroRecibos::Excluir(const TReciboDocumento &recibo)
{
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("delete from UVE_RECIBO_DOCUMENTO where CHAVE = :CHAVE"));
    consulta.Vincular(QStringLiteral("CHAVE"), recibo.Chave);
    consulta.Executar();
    AuditarAcessoNoPrograma(reci_CHAVE_GERENCIA, QStringLiteral("Excluiu documento: ") + recibo.Documento);
    transacao.Confirmar();
}
