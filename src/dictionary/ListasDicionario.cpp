/*
 * Builds one dataset for each lookup or detail field of a record and keeps the chained ones in
 * step with it. Criar writes the statements and ties each list to its master, which is another
 * list or the record itself; Abrir then brings the lists up, so it has to come after Criar. From
 * then on each RegistroMudou signal places the master lists on the record's codes. FiltraLookups
 * swaps statements as the record enters or leaves editing, and RefreshLookups rereads the lists
 * that hang directly on the record.
 */
#include "ListasDicionario.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "FuncoesDataSet.h"

using namespace Dicionario;

// One list and the parts its statement is made from. Inicio stays empty for lists that are not
// built over a table, and Criar relies on that to recognise them. Filtrada tells which form of the
// statement Dados holds now, so it must change together with the SQL, as Recompor does.
struct TListasDicionario::TLista
{
    QString Campo;
    QString CampoMestre;      // CAMPO_CHAVE: the field whose list is the master
    QString ChaveMestre;      // the master list's key column
    // The statement of a list over a table, in parts, so that the filter
    // expression can be put in and taken out.
    QString Inicio;           // "Select ... from TABLE Alias"
    QStringList Condicoes;
    QString Ordem;
    QString Filtro;           // element 5: the condition while editing
    bool Filtrada = false;
    std::unique_ptr<TConjuntoDados> Dados;
};

namespace {

// Takes the first column of the key element: "CODIGO,EMPRESA" gives "CODIGO". Splitting an empty
// text still yields one empty piece, so first() has something to return.
QString lst_PrimeiraChave(const QString &parametros)
{
    return ElementoParametros(parametros, 0).split(u',').first().trimmed();
}

bool lst_SQL(const FieldRecord &r)
{
    return r.Table.compare(QStringLiteral("SQL"), Qt::CaseInsensitive) == 0;
}

} // namespace

TListasDicionario::TListasDicionario(TConjuntoDados &registro, const QString &competencia, const QString &suplementar,
                                     QObject *dono)
    : QObject(dono), FRegistro(registro), FCompetencia(competencia), FSuplementar(suplementar)
{
    // The lists keep pointing at registro as their master or data source, so it must outlive this
    // object.
    connect(&FRegistro, &TConjuntoDados::RegistroMudou, this, &TListasDicionario::SeguirRegistro);
}

TListasDicionario::~TListasDicionario()
{
    // Details first, so no list outlives the master it points at.
    for (auto i = FListas.rbegin(); i != FListas.rend(); ++i)
        (*i)->Dados->DefinirMestre(nullptr);
}

void TListasDicionario::Criar(const std::map<QString, FieldRecord> &campos)
{
    // The map runs in key order, so a detail may be built before its master. That is why the
    // masters are tied in a second loop, once all the lists exist.
    for (const auto &[nome, r] : campos) {
        const int tipo = r.Tipo();
        if (tipo != tcDescritivo && tipo != tcExterno && tipo != tcDetalheSQL)
            continue;
        // A detail whose statement was never written has nothing to read.
        if (tipo == tcDetalheSQL && lst_SQL(r) && ElementoParametros(r.Parameters, 2).trimmed().isEmpty())
            continue;
        auto lista = std::make_unique<TLista>();
        lista->Campo = r.Nome;
        lista->Dados = std::make_unique<TConjuntoDados>(QStringLiteral("Q_") + r.Nome);
        lista->Dados->DefinirConexao(AliasPadrao);
        if (tipo == tcDescritivo) {
            lista->Dados->DefinirSQL(QStringLiteral("Select * from UVE_Tabelas_Descritivas Where (UVE_Tabelas_Descritivas.Ativa = 'S') "
                                                    "AND (UVE_Tabelas_Descritivas.ID=:XID) Order by Descricao"));
            lista->Dados->DefinirParametro(QStringLiteral("XID"), r.DescID);
            // This list depends on nothing but its DescID, so it can open at once. Being active
            // also keeps the last loop from making the record its master.
            lista->Dados->Abrir();
        } else if (lst_SQL(r)) {
            // The markers are replaced here because this text does not pass through Recompor.
            QString texto = SubstituirMarcadores(ElementoParametros(r.Parameters, 2), FCompetencia, FSuplementar).trimmed();
            // A detail written as an expression of the row (the grid reads it
            // as a column) is read for the record as a query of one row.
            if (!texto.startsWith(QStringLiteral("select"), Qt::CaseInsensitive))
                texto = QStringLiteral("select (%1) as %2L from RDB$DATABASE").arg(texto, r.Nome);
            lista->Dados->DefinirSQL(texto);
        } else {
            const QString chaves = ElementoParametros(r.Parameters, 0);
            const QString mostra = ElementoParametros(r.Parameters, 1);
            lista->Inicio = QStringLiteral("Select ") + chaves;
            if (mostra != chaves)
                lista->Inicio += QStringLiteral("\n       ,") + mostra;
            lista->Inicio += QStringLiteral("\n from ") + r.Table + QStringLiteral(" Alias");
            if (!r.LinkField.isEmpty()) {
                const auto mestre = campos.find(r.LinkField.toUpper());
                // The parameter is named after the master list's key column. With a master whose
                // keys are "CODIGO,NOME" and a LinkExt of COD_EMP, the condition becomes "COD_EMP
                // = :CODIGO". Without a field record for the master, the link field's own name is
                // used. The lookup is in upper case, so the map's keys must be too.
                lista->ChaveMestre = mestre == campos.end() ? r.LinkField : lst_PrimeiraChave(mestre->second.Parameters);
                lista->Condicoes.append(r.LinkExt + QStringLiteral(" = :") + lista->ChaveMestre);
            }
            if (!ElementoParametros(r.Parameters, 2).trimmed().isEmpty())
                lista->Condicoes.append(ElementoParametros(r.Parameters, 2));
            lista->Ordem = QStringLiteral("\n Order by ") + mostra;
            lista->Filtro = ElementoParametros(r.Parameters, 5).trimmed();
            Recompor(*lista, false);
        }
        lista->CampoMestre = r.LinkField;
        FListas.push_back(std::move(lista));
    }
    // The masters: the list of CAMPO_CHAVE, or the record for an SQL text.
    for (auto &lista : FListas) {
        // A list that names a master field without a list of its own gets no master; it does not
        // fall back to the record.
        if (!lista->CampoMestre.isEmpty()) {
            if (TConjuntoDados *mestre = Lista(lista->CampoMestre))
                lista->Dados->DefinirMestre(mestre);
        } else if (lista->Inicio.isEmpty() && !lista->Dados->Ativo()) {
            lista->Dados->DefinirMestre(&FRegistro);
        }
    }
}

void TListasDicionario::Recompor(TLista &lista, bool filtrada)
{
    QStringList condicoes = lista.Condicoes;
    // The parentheses keep an "or" inside the filter from loosening the other conditions: "A = :K
    // And (X = 1 or X = 2)".
    if (filtrada && !lista.Filtro.isEmpty())
        condicoes.append(QLatin1Char('(') + lista.Filtro + QLatin1Char(')'));
    QString sql = lista.Inicio;
    if (!condicoes.isEmpty())
        sql += QStringLiteral("\n Where ") + condicoes.join(QStringLiteral("\n  And "));
    sql += lista.Ordem;
    lista.Dados->DefinirSQL(SubstituirMarcadores(sql, FCompetencia, FSuplementar));
    lista.Filtrada = filtrada;
}

void TListasDicionario::Abrir()
{
    // The first call places the masters that are already open, such as the descriptive lists,
    // before their details are linked. The second one reaches the masters that became active in
    // the loop.
    SeguirRegistro();
    for (auto &lista : FListas)
        LigarTabelasDependentes(lista->Dados.get());
    SeguirRegistro();
}

// Case does not matter in the name. The dataset remains owned by this object, and the result is
// null when the field has no list.
TConjuntoDados *TListasDicionario::Lista(const QString &campo) const
{
    for (const auto &lista : FListas) {
        if (lista->Campo.compare(campo, Qt::CaseInsensitive) == 0)
            return lista->Dados.get();
    }
    return nullptr;
}

// A master list's current row is the record's code, so that its chained
// lists offer what belongs to that code.
void TListasDicionario::SeguirRegistro()
{
    if (!FRegistro.Ativo())
        return;
    for (const auto &lista : FListas) {
        if (lista->CampoMestre.isEmpty() || FRegistro.IndiceCampo(lista->CampoMestre) < 0)
            continue;
        TConjuntoDados *mestre = Lista(lista->CampoMestre);
        if (!mestre || !mestre->Ativo() || mestre->IndiceCampo(lista->ChaveMestre) < 0)
            continue;
        const QVariant codigo = FRegistro.Valor(lista->CampoMestre);
        // With no code in the record, the master stays on the row it had.
        if (!ValorNulo(codigo))
            mestre->Localizar(lista->ChaveMestre, codigo);
    }
}

void TListasDicionario::RefreshLookups()
{
    for (const auto &lista : FListas) {
        // Lists chained to another list, or without a master, are left as they are.
        if (lista->Dados->Mestre() != &FRegistro)
            continue;
        lista->Dados->Fechar();
        LigarTabelasDependentes(lista->Dados.get());
    }
    SeguirRegistro();
}

void TListasDicionario::FiltraLookups()
{
    const bool editando = FRegistro.Estado() == TEstadoDados::Edicao || FRegistro.Estado() == TEstadoDados::Insercao;
    for (const auto &lista : FListas) {
        // Lists already in the right form are skipped, so going from Insercao to Edicao rereads
        // nothing.
        if (lista->Filtro.isEmpty() || lista->Filtrada == editando)
            continue;
        // Remembered before closing, so that a list that was not open gets its new statement but
        // stays closed.
        const bool aberta = lista->Dados->Ativo();
        lista->Dados->Fechar();
        Recompor(*lista, editando);
        if (aberta)
            LigarTabelasDependentes(lista->Dados.get());
    }
}
