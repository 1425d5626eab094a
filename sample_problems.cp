UTF-8


1 #1
{
	Description: dawson:22 shortest=yes | Dawson, Thomas Rayner | The Problem
	FEN: 8/p1ppppp1/1p5p/4P3/3B4/4P1P1/PRPP1P1P/k3K2R
	Answer:  0-0,  Ke1-e2
}

2 #1
{
	Description: loyd:820 shortest=yes | Loyd, Samuel | The Philadelphia Inquirer
	FEN: k7/p2nRQ2/4P1P1/2b5/8/4P1B1/r1p1pPP1/6Kn
	Answer:  Qf7-f3
}

3 #1
{
	Description: benko:249 shortest=yes | Benkő, Pál | ChessBase.com
	FEN: 8/pRK5/p7/kP6/2R5/PP6/8/8
	Answer:  Rc4-a4
}

4 #1
{
	Description: dawson:445 shortest=yes | Dawson, Thomas Rayner | The Fairy Chess Review
	FEN: bbk5/n1r1B1P1/PPPKPPp1/pppPrp2/p2pp3/8/8/8
	Answer:  g7-g8Q,  g7-g8R
}

5 #1
{
	Description: dawson:26 shortest=yes | Dawson, Thomas Rayner | Revue Roumaine
	FEN: b2bknRn/qP1pPrP1/1p1KRpp1/BP1Pp3/1p1p4/4NP2/p7/8
	Answer:  e7:f8Q,  e7:f8R
}

6 #1
{
	Description: loyd:794 shortest=yes | Loyd, Samuel | New York Illustrated News
	FEN: nK4Qr/1P2p3/P7/bn3N2/q1B2P2/3N4/1PRR4/7k
	Answer:  b7:a8Q,  b7:a8B
}

7 #1
{
	Description: dawson:363 shortest=yes | Dawson, Thomas Rayner | Národní listy
	FEN: R1b5/bpRP2p1/kP1p4/qrP5/nrp2p2/Kp3P1P/Pp2PPn1/8
	Answer:  Ra8:a7
}

8 #1
{
	Description: loyd:796 shortest=yes | Loyd, Samuel | Chess Strategy
	FEN: 6B1/5PQ1/3k4/KP6/4b3/8/8/8
	Answer:  f7-f8Q,  f7-f8B
}

9 #2
{
	Description: loyd:86 shortest=yes | Loyd, Samuel | La Stratégie
	FEN: 2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8
	Answer:  Ne6-f4
}

10 #2
{
	Description: baird:147 shortest=yes | Baird, Edith Elina Helen | The Times Weekly Edition
	FEN: 6B1/2p1ppN1/8/3k1b1R/Q2p4/5P2/K6B/8
	Answer:  Ng7-e6
}

11 #2
{
	Description: benko:326 shortest=yes | Benkő, Pál | Zászlónk
	FEN: Q7/2N5/8/1rP5/1k2K3/1q1B4/2PN4/1R6
	Answer:  Nd2-c4
}

12 #2
{
	Description: baird:191 shortest=yes | Baird, Edith Elina Helen | Norwich Mercury
	FEN: 1N6/8/3pp3/Q1pk4/8/2P2P2/1K2P3/5B2
	Answer:  Qa5-d8
}

13 #2
{
	Description: mansfield:189 shortest=yes | Mansfield, Comins | Die Schwalbe
	FEN: 1r3r2/PR2Q3/2k3n1/pn6/5N2/2N2Rbb/6B1/K7
	Answer:  Nf4-d3
}

14 #2
{
	Description: loyd:100 shortest=yes | Loyd, Samuel | Philadelphia Evening Bulletin
	FEN: 1q6/1P1p4/3Rp3/5N2/6P1/6P1/1R6/Q4K1k
	Answer:  Qa1-a8
}

15 #2
{
	Description: baird:124 shortest=yes | Baird, Edith Elina Helen | The British Chess Magazine
	FEN: 8/N2N4/1Q1p3K/8/2P2P2/2k1p3/1R2B3/n7
	Answer:  Nd7-c5
}

16 #2
{
	Description: mansfield:771 shortest=yes | Mansfield, Comins | Schach-Echo
	FEN: b1B5/3QR3/3p2N1/4p2r/2n1k1p1/3R1Nqr/K1P2B2/8
	Answer:  Ng6:e5
}

17 #2
{
	Description: mansfield:219 shortest=yes | Mansfield, Comins | Probleemblad
	FEN: 1K6/2nQ4/p1P5/p3PP2/Rn2k3/3N1p2/2N1bBP1/1B2R3
	Answer:  Nc2-d4
}

18 #2
{
	Description: baird:266 shortest=yes | Baird, Edith Elina Helen | Hereford Times
	FEN: 7Q/3p4/B1P5/N3P3/b2krN2/5P1K/3B4/8
	Answer:  Qh8-b8
}

19 #2
{
	Description: vukcevich:235 shortest=yes | Вукчевић, Милан Радоје | problem (Zagreb)
	FEN: 1K6/3NR3/p1kp4/rb5P/p1q5/p7/B3N3/2Q5
	Answer:  Qc1-c2
}

20 #2
{
	Description: benko:178 shortest=yes | Benkő, Pál | None
	FEN: 3k3r/p4p1p/3K4/8/2P5/8/8/2Q5
	Answer:  Qc1-h1
}

21 #2
{
	Description: mansfield:356 shortest=yes | Mansfield, Comins | The Observer
	FEN: 8/8/R2QPN2/1B1b1kPP/4N3/5r2/5B2/5RK1
	Answer:  Ra6-a5
}

22 #2
{
	Description: mansfield:349 shortest=yes | Mansfield, Comins | The Observer
	FEN: 8/4R3/2p1Pp2/p4k1p/qp3P2/4B3/2P3QN/1B1K4
	Answer:  Qg2-f1
}

23 #2
{
	Description: mansfield:256 shortest=yes | Mansfield, Comins | Observer
	FEN: 3B2K1/3p2p1/4p1kp/1Q6/6N1/4p1R1/6rr/5R2
	Answer:  Qb5-e2
}

24 #2
{
	Description: baird:129 shortest=yes | Baird, Edith Elina Helen | To-Day
	FEN: 8/4p3/1R2b2K/4k3/3p4/3p1P2/3Q4/6R1
	Answer:  Rg1-c1
}

25 #2
{
	Description: mansfield:244 shortest=yes | Mansfield, Comins | T.T.American Chess Bulletin
	FEN: 8/5K2/5pN1/5pp1/Rn1pk2n/1Q3R2/1P3P2/8
	Answer:  Rf3:f5
}

26 #2
{
	Description: mansfield:262 shortest=yes | Mansfield, Comins | Österreichische Schachzeitung
	FEN: 2Q5/5b2/1pNP4/Pp4R1/1qkb4/4p2K/P1P1P3/1NR5
	Answer:  c2-c3
}

27 #2
{
	Description: loyd:40 shortest=yes | Loyd, Samuel | American Chess-Nuts
	FEN: 1B3n2/7n/P1k5/R1PN1Q2/7q/8/1pR3P1/1K1B4
	Answer:  Bb8-e5
}

28 #2
{
	Description: baird:103 shortest=yes | Baird, Edith Elina Helen | The British Chess Magazine
	FEN: 2R3B1/1R2QN2/2rrpP2/2P5/2Pk2P1/3p4/1P1N1K2/2B5
	Answer:  Nf7-g5
}

29 #2
{
	Description: benko:133 shortest=yes | Benkő, Pál | Füles
	FEN: KNk1B2n/ppP4R/r3R3/r1P5/b1N1Q3/1q6/3P3B/8
	Answer:  Qe4-c6
}

30 #2
{
	Description: baird:96 shortest=yes | Baird, Edith Elina Helen | Field
	FEN: 4Q3/1pN5/1P1p4/3pN1bR/3kP3/K2B1bP1/1P3P2/6B1
	Answer:  Qe8-d8
}

31 #2
{
	Description: mansfield:201 shortest=yes | Mansfield, Comins | Chess
	FEN: B7/KR6/1B2p3/4p3/N1P1k1P1/1P3npN/1bP3n1/2Qr4
	Answer:  Bb6-d4
}

32 #2
{
	Description: mansfield:842 shortest=yes | Mansfield, Comins | diagrammes
	FEN: 1KR5/1P6/6B1/4B1Q1/R1NP1rp1/1Pk2p2/1p1Nn2b/3q4
	Answer:  Be5-f6
}

33 #2
{
	Description: baird:285 shortest=yes | Baird, Edith Elina Helen | Nottinghamshire Guardian
	FEN: 8/1N3P2/2r5/1P1k3B/4N2R/1p3K2/1B6/4R3
	Answer:  Bh5-g6
}

34 #2
{
	Description: loyd:89 shortest=yes | Loyd, Samuel | New York Chess Association
	FEN: b7/2rR4/QNk5/4Rn2/6B1/3K4/8/6n1
	Answer:  Re5-a5
}

35 #2
{
	Description: baird:722 shortest=yes | Baird, Edith Elina Helen | Womanhood
	FEN: 8/2R1BB2/8/4k3/8/2K2P2/8/8
	Answer:  Be7-g5
}

36 #2
{
	Description: mansfield:166 shortest=yes | Mansfield, Comins | El Ajedrez Español
	FEN: 4b3/4p1Q1/1B6/K3P1pN/4kpqR/2n1PNb1/3R4/7B
	Answer:  e5-e6
}

37 #2
{
	Description: baird:252 shortest=yes | Baird, Edith Elina Helen | Newcastle Weekly Courant
	FEN: 4Q1B1/8/8/2pP4/2pk3p/1p4nR/1p1NPr2/1K1R2B1
	Answer:  Qe8-b8
}

38 #2
{
	Description: mansfield:232 shortest=yes | Mansfield, Comins | Mat (Beograd)
	FEN: 2BB4/1b1N2p1/2pK2Pp/5k1p/3pNn2/4p3/6Qb/5R2
	Answer:  Qg2-a2
}

39 #2
{
	Description: dawson:189 shortest=yes | Dawson, Thomas Rayner | Springbok
	FEN: 2B5/4p3/2p4N/2B2R2/4k1N1/7n/2P5/3K4
	Answer:  Nh6-f7
}

40 #2
{
	Description: mansfield:208 shortest=yes | Mansfield, Comins | Probleemblad
	FEN: 2Q5/3Rp3/3pp3/1K1p4/RppkPpN1/5P2/1n1P4/B7
	Answer:  Ng4-e5
}

41 #2
{
	Description: mansfield:749 shortest=yes | Mansfield, Comins | The Problemist
	FEN: Q7/1N4pK/1R1N2rp/2pkBP1P/8/3pp3/r5R1/2b4B
	Answer:  Nd6-c4
}

42 #2
{
	Description: mansfield:462 shortest=yes | Mansfield, Comins | Daily Telegraph
	FEN: 2B2Q2/4R2b/5P2/2p1N3/2P1kPpp/2K2N1q/6np/2B5
	Answer:  Qf8-h6
}

43 #2
{
	Description: baird:831 shortest=yes | Baird, Edith Elina Helen | None
	FEN: K2R2Q1/3N3P/1prP4/R1n4b/4kNP1/1P2P3/1P1p4/3B4
	Answer:  Qg8-e6
}

44 #2
{
	Description: baird:220 shortest=yes | Baird, Edith Elina Helen | Brighton Society
	FEN: N7/1K3R1p/3p4/2Bk4/P2Prp2/r1n5/p1B3Q1/8
	Answer:  Qg2-g8
}

45 #2
{
	Description: mansfield:254 shortest=yes | Mansfield, Comins | Adventures in Composition
	FEN: 5bK1/2Q5/3rpRN1/2P3p1/4k1p1/1P1N4/2B2B2/3q4
	Answer:  Qc7-h7
}

46 #2
{
	Description: mansfield:373 shortest=yes | Mansfield, Comins | The Observer
	FEN: 4K3/3Q4/5bR1/4k1p1/Rn6/8/r2B4/7B
	Answer:  Qd7-f7
}

47 #2
{
	Description: baird:845 shortest=yes | Baird, Edith Elina Helen | The Times
	FEN: 8/8/K4PpQ/1NpPBkP1/2nPpPp1/8/8/8
	Answer:  Qh6-h2
}

48 #3
{
	Description: dawson:552 shortest=yes | Dawson, Thomas Rayner | Magyar Sakkvilág
	FEN: 8/8/Q4N2/5k2/1p3P2/4P3/6P1/1K6
	Answer:  Nf6-g4
}

49 #3
{
	Description: baird:540 shortest=yes | Baird, Edith Elina Helen | Rossendale Free Press
	FEN: 1n6/7Q/P1Pk4/5P2/1P6/2P1N3/8/K2N4
	Answer:  Nd1-f2
}

50 #3
{
	Description: loyd:707 shortest=yes | Loyd, Samuel | Porter's Spirit of the Times
	FEN: 4r1n1/1K2p1PN/4R1p1/1ppk2bN/1pR3b1/1Pp3n1/2r5/q4Q2
	Answer:  Qf1-d3,  Rc4:c5
}

51 #3
{
	Description: baird:465 shortest=yes | Baird, Edith Elina Helen | The British Chess Magazine
	FEN: 4KN2/7Q/1P2N3/p2k4/rp3P2/1p6/3P4/1n6
	Answer:  Nf8-d7
}

52 #3
{
	Description: loyd:786 shortest=yes | Loyd, Samuel | American Union
	FEN: 1n1BR3/1N1p3b/2qp3n/5k1B/5NpR/4K1P1/8/8
	Answer:  Ke3-d2
}

53 #3
{
	Description: baird:459 shortest=yes | Baird, Edith Elina Helen | The British Chess Magazine
	FEN: 2B5/4p3/8/2P5/1P2k2P/6P1/3Q3N/K7
	Answer:  Qd2-c3
}

54 #3
{
	Description: vukcevich:297 shortest=yes | Вукчевић, Милан Радоје | Уральский проблемист
	FEN: 3R1b2/3NBQp1/4P1pq/6pp/r6r/1p3B2/bK1kP3/3N2R1
	Answer:  Qf7:g7
}

55 #3
{
	Description: benko:214 shortest=yes | Benkő, Pál | None
	FEN: 8/6R1/5r1k/6R1/5N1K/6P1/8/8
	Answer:  g3-g4
}

56 #3
{
	Description: loyd:484 shortest=yes | Loyd, Samuel | The Saturday Courier
	FEN: 8/8/1pPR4/1P1P3r/N1k1P3/5N2/2B5/1RQK4
	Answer:  Nf3-e5
}

57 #3
{
	Description: loyd:559 shortest=yes | Loyd, Samuel | The San Francisco Chronicle
	FEN: 8/3n1N2/2B1n3/4p3/4Pp1R/p3rk1K/2Q1p2P/B6N
	Answer:  Rh4-h8
}

58 #3
{
	Description: loyd:205 shortest=yes | Loyd, Samuel | Lebanon Herald
	FEN: 2B2K2/8/3B4/8/P1k5/8/P7/Q7
	Answer:  Bd6-e5
}

59 #3
{
	Description: cheron:70 shortest=yes | Chéron, André | Le Temps
	FEN: 8/8/8/3B1p2/8/5K1k/1R6/4B2n
	Answer:  Rb2-g2
}

60 #3
{
	Description: loyd:393 shortest=no | Loyd, Samuel | Chess Strategy
	FEN: 8/8/7Q/4N1p1/8/6k1/3B4/5K1B
	Answer:  Kf1-e2,  Kf1-e1,  Kf1-g1,  Bh1-a8,  Bh1-b7,  Bh1-c6,  Bh1-d5,  Bh1-e4,  Bh1-f3,  Bh1-g2,  Bd2-c1,  Bd2-e1,  Bd2-e3,  Ne5-f3,  Ne5-g6,  Ne5-f7,  Qh6:g5,  Qh6-f8,  Qh6-g7,  Qh6-h5,  Qh6-c6,  Qh6-d6,  Qh6-e6,  Qh6-f6,  Qh6-g6,  Qh6-h8,  Qh6-h7
}

61 #3
{
	Description: vukcevich:116 shortest=yes | Вукчевић, Милан Радоје | Schach-Echo
	FEN: 2K4B/2p2PR1/2B1P2p/1R3p1q/P1k2p2/p6r/2P1PP2/1N3n1b
	Answer:  f2-f3
}

62 #3
{
	Description: loyd:354 shortest=yes | Loyd, Samuel | New York Chess Association
	FEN: 8/6Q1/1pk5/1N5K/3B4/P7/2P5/8
	Answer:  Bd4:b6
}

63 #3
{
	Description: dawson:277 shortest=yes | Dawson, Thomas Rayner | The Chess Amateur
	FEN: 8/2R5/2p1P1p1/K2k2p1/4p3/1N6/2P3PB/5B2
	Answer:  g2-g4
}

64 #3
{
	Description: cheron:10 shortest=yes | Chéron, André | Bulletin de la Fédération Française des Échecs
	FEN: kN6/1p6/1P6/2n2K2/5Q2/8/8/8
	Answer:  Nb8-a6
}

65 #3
{
	Description: bron:88 shortest=yes | Брон, Владимир Акимович | Československý šach
	FEN: 8/3K4/2p5/8/1B1k4/2N2Rp1/2p5/2N5
	Answer:  Rf3-f1
}

66 #3
{
	Description: benko:95 shortest=yes | Benkő, Pál | Chess Life
	FEN: 1B6/7R/2p3K1/6p1/2P1B1kP/8/8/8
	Answer:  Be4-g2
}

67 #3
{
	Description: bron:64 shortest=yes | Брон, Владимир Акимович | Československý šach
	FEN: 7n/pK6/N2P1Qp1/p2k4/2r1p3/nB2P3/3PP3/1b3N2
	Answer:  Nf1-g3
}

68 #3
{
	Description: baird:507 shortest=yes | Baird, Edith Elina Helen | Daily Gleaner
	FEN: 3N3K/8/p7/BP1B4/1N1k3P/3P4/3P4/8
	Answer:  Bd5-e4
}

69 #3
{
	Description: vukcevich:68 shortest=yes | Вукчевић, Милан Радоје | Schach-Echo
	FEN: 1B2n3/1P1b1r1q/1R6/1pPP2R1/2PkpP2/4p1Np/N3Qp2/5K2
	Answer:  Bb8-a7
}

70 #3
{
	Description: cheron:11 shortest=yes | Chéron, André | Gazette de Lausanne
	FEN: 1Q6/8/8/8/6r1/2N5/p1p5/K1k5
	Answer:  Qb8-h2
}

71 #3
{
	Description: loyd:545 shortest=yes | Loyd, Samuel | Cincinnati Independent
	FEN: 8/8/3PQ3/3PB3/4k3/4p3/4Np2/5R1K
	Answer:  Ne2-g3,  Qe6-e8
}

72 #3
{
	Description: loyd:481 shortest=yes | Loyd, Samuel | Illustrated American
	FEN: 3Q4/R1KP4/2P3p1/1k3r2/2p5/P7/8/8
	Answer:  Qd8-e8
}

73 #3
{
	Description: dawson:129 shortest=yes | Dawson, Thomas Rayner | Football-Field
	FEN: k2K4/8/1n6/2R5/8/8/8/8
	Answer:  Kd8-c7
}

74 #3
{
	Description: loyd:251 shortest=yes | Loyd, Samuel | Mirror of American Sports
	FEN: K3b3/1p4k1/3pQ3/3R3p/8/7n/pr6/B3R3
	Answer:  Qe6-e2
}

75 #3
{
	Description: bron:518 shortest=yes | Брон, Владимир Акимович | Шахматы в СССР
	FEN: 6n1/1Np3b1/5p2/1P1k3K/4R1N1/2r2p2/2PP4/2n1Q3
	Answer:  Qe1-h4
}

76 #3
{
	Description: vukcevich:251 shortest=yes | Вукчевић, Милан Радоје | problem (Zagreb)
	FEN: R7/6K1/3p2P1/3p2k1/8/3PR2P/3P4/8
	Answer:  d3-d4,  Ra8-a5
}

77 #3
{
	Description: baird:489 shortest=yes | Baird, Edith Elina Helen | Illustrated Sporting and Dramatic News
	FEN: 2n5/n6B/5P2/4k3/7P/Q5pP/6N1/4K3
	Answer:  Bh7-g8
}

78 #3
{
	Description: baird:587 shortest=yes | Baird, Edith Elina Helen | Daily News
	FEN: 8/K1Q5/1p6/3p1p2/2pk3n/p4P1r/3P1N2/8
	Answer:  Qc7-d6
}

79 #3
{
	Description: loyd:517 shortest=yes | Loyd, Samuel | Chess Monthly
	FEN: 4brrb/8/2pR3P/4p2Q/5kpP/3P1pN1/5K2/8
	Answer:  Rd6-d4
}

80 #3
{
	Description: loyd:185 shortest=yes | Loyd, Samuel | Baltimore Dispatch
	FEN: 8/8/2kN3Q/B3p3/8/K7/8/8
	Answer:  Ba5-b4
}

81 #3
{
	Description: baird:811 shortest=yes | Baird, Edith Elina Helen | None
	FEN: 8/K7/NPp3Q1/3k4/3p3p/p5PP/P4B2/3N4
	Answer:  Bf2-e1,  Na6-b4
}

82 #3
{
	Description: dawson:124 shortest=yes | Dawson, Thomas Rayner | Four-Leaved-Shamrock
	FEN: 8/8/8/1K6/5R1p/kP2R1p1/8/8
	Answer:  Rf4-f3
}

83 #3
{
	Description: loyd:468 shortest=yes | Loyd, Samuel | Missouri Democrat
	FEN: 1B1R4/4P3/R2n1ppq/1P2k3/5rPQ/2N5/2p5/2K5
	Answer:  Qh4-h2
}

84 #3
{
	Description: loyd:192 shortest=yes | Loyd, Samuel | Fitzgerald's City Item
	FEN: 4kBN1/4P3/8/K7/1R6/4N3/8/8
	Answer:  Rb4-g4
}

85 #3
{
	Description: baird:417 shortest=yes | Baird, Edith Elina Helen | The Illustrated London News
	FEN: 8/1p2B3/1P5p/4k2P/3Np3/4Q2P/2P3P1/6K1
	Answer:  Qe3-b3
}

86 #3
{
	Description: baird:498 shortest=yes | Baird, Edith Elina Helen | Morning Post
	FEN: N1nK2b1/r1P3Q1/1P1pk3/7p/1P6/2NPp2n/2P3P1/8
	Answer:  Nc3-e2
}

87 #4
{
	Description: loyd:379 shortest=yes | Loyd, Samuel | The Boston Globe, Centennial Tourney
	FEN: 8/6Q1/2p1pP2/1Ppp4/3k3P/2N5/2K5/7B
	Answer:  Nc3:d5
}

88 #4
{
	Description: loyd:578 shortest=yes | Loyd, Samuel | Chess Monthly
	FEN: 2k5/KRpn1N2/3p4/pBp4P/1p1pp1p1/3R4/1r1P4/b7
	Answer:  Rd3-f3
}

89 #4
{
	Description: loyd:584 shortest=yes | Loyd, Samuel | The Chess Monthly
	FEN: n4r1N/1ppR4/5p1r/3PkPpq/4B3/3PP1bp/2P1nBPN/1K6
	Answer:  Bf2-e1
}

90 #4
{
	Description: loyd:807 shortest=yes | Loyd, Samuel | Chess Record
	FEN: 8/8/1p3p2/8/2k5/Q7/4R3/2K5
	Answer:  Qa3-d6
}

91 #4
{
	Description: loyd:694 shortest=yes | Loyd, Samuel | Mirror of American Sports
	FEN: 8/p4pp1/PpbB1p2/1p6/1P1k4/2NpNPp1/1P1P4/6K1
	Answer:  f3-f4
}

92 #4
{
	Description: benko:345 shortest=yes | Benkő, Pál | Zaszlonk
	FEN: 1B6/1p6/pkp5/R1R1P3/1K2P3/4Pb2/5N2/8
	Answer:  Nf2-d3
}

93 #4
{
	Description: bron:81 shortest=yes | Брон, Владимир Акимович | Шахматы в СССР
	FEN: 8/1B6/2p5/8/8/2K5/p7/kbR5
	Answer:  Rc1-e1
}

94 #4
{
	Description: loyd:299 shortest=yes | Loyd, Samuel | Chess Strategie
	FEN: 4Q3/4p3/4k3/8/1P2NK2/8/8/8
	Answer:  Kf4-e3
}

95 #4
{
	Description: benko:266 shortest=yes | Benkő, Pál | PokerStars
	FEN: 8/4k3/3N1N2/2K3B1/2B3b1/3P1r2/4q3/8
	Answer:  Nf6-d5
}

96 #4
{
	Description: benko:247 shortest=yes | Benkő, Pál | ChessBase.com
	FEN: 8/4B1p1/4p1p1/4pkP1/6R1/6K1/8/8
	Answer:  Be7-d6
}

97 #4
{
	Description: loyd:363 shortest=yes | Loyd, Samuel | The Albion (New York)
	FEN: 8/2p1B3/K1p5/2Rp4/3k4/1B6/2P5/4R3
	Answer:  Bb3:d5
}

98 #4
{
	Description: loyd:689 shortest=yes | Loyd, Samuel | The Boston Evening Gazette
	FEN: 2b5/4p3/pPk1p3/K3Q3/8/3p1p1B/5P2/8
	Answer:  Bh3-f1,  Bh3-g4
}

99 #4
{
	Description: loyd:307 shortest=yes | Loyd, Samuel | The Albion (New York)
	FEN: 8/8/8/1N6/8/8/2P1k3/4BRK1
	Answer:  Be1-b4
}

100 #4
{
	Description: loyd:611 shortest=yes | Loyd, Samuel | Scientific American
	FEN: 8/8/8/3NBp2/4k3/4N3/4Q3/3Knr2
	Answer:  Qe2:f1,  Ne3:f5
}

101 #4
{
	Description: loyd:581 shortest=yes | Loyd, Samuel | The Albion
	FEN: K4n2/8/2R5/8/8/n4rQ1/6r1/6kN
	Answer:  Qg3:f3
}

102 #4
{
	Description: baird:689 shortest=yes | Baird, Edith Elina Helen | Morning Post
	FEN: 3N4/2N5/p3pK2/P1k5/8/PP5P/3PB3/8
	Answer:  Kf6-e7
}

103 #4
{
	Description: loyd:740 shortest=yes | Loyd, Samuel | The Chess Monthly
	FEN: 3bQ3/3P1p1K/1r1p1k1n/1p1P1pp1/6p1/6p1/R7/8
	Answer:  Qe8-e1
}

104 #4
{
	Description: loyd:591 shortest=yes | Loyd, Samuel | The Illustrated London News
	FEN: 3Q4/1K6/8/p7/pnk5/r7/8/nR1N4
	Answer:  Rb1:b4
}

105 #4
{
	Description: dawson:306 shortest=yes | Dawson, Thomas Rayner | British Chess Federation 35th Tourney
	FEN: 7k/1pp4P/2rp2PP/8/1pB5/BK4p1/1P4r1/7b
	Answer:  Bc4-d3,  Bc4-g8
}

106 #4
{
	Description: cheron:16 shortest=yes | Chéron, André | L'Illustration
	FEN: 8/4b3/8/8/6KP/4PQ2/3NP1p1/6kb
	Answer:  e3-e4
}

107 #4
{
	Description: loyd:800 shortest=yes | Loyd, Samuel | Lynn News
	FEN: 8/8/8/2B5/2PnN3/1P2kP1B/4p3/2K1N2n
	Answer:  Kc1-b2,  Bc5-b6
}

108 #4
{
	Description: benko:185 shortest=yes | Benkő, Pál | Chess Life on Line
	FEN: 8/5pB1/5P1p/5Pk1/5N1N/5PK1/8/8
	Answer:  Nf4-e2
}

109 #4
{
	Description: loyd:263 shortest=yes | Loyd, Samuel | Frank Leslie's Illustrated Newspaper
	FEN: 8/8/2Rp4/B7/5K2/3k4/8/3B4
	Answer:  Ba5-c3,  Ba5-b6
}

110 #4
{
	Description: loyd:309 shortest=yes | Loyd, Samuel | The Albion (New York)
	FEN: QBr5/1N6/2k5/8/2P5/8/8/7K
	Answer:  Qa8-a4
}

111 #4
{
	Description: cheron:37 shortest=yes | Chéron, André | None
	FEN: 4b1bk/1R5P/2N4K/8/8/8/8/8
	Answer:  Rb7-g7
}

112 #4
{
	Description: loyd:281 shortest=yes | Loyd, Samuel | Milwaukee Telegraph
	FEN: 8/8/8/3R4/8/5K2/4n2p/7k
	Answer:  Rd5-d2
}

113 #4
{
	Description: loyd:624 shortest=yes | Loyd, Samuel | Neue Berliner Schachzeitung
	FEN: 8/4p3/2p1Kb1Q/4pP1P/4P1kP/6p1/6P1/6B1
	Answer:  Qh6-c1
}

114 #4
{
	Description: loyd:618 shortest=yes | Loyd, Samuel | Philadelphia Mercury
	FEN: 8/7n/B1k1P1pr/P2NKPp1/N1PpP1b1/PppP1p1n/8/2r5
	Answer:  Na4-c5
}

115 #5
{
	Description: vukcevich:259 shortest=yes | Вукчевић, Милан Радоје | Schweizerische Schachzeitung
	FEN: b6K/3pBN1p/3Np3/r7/2Qn1k2/1p2Rp1P/2p2Pp1/b1nq2r1
	Answer:  Be7-h4
}

116 #5
{
	Description: vukcevich:81 shortest=yes | Вукчевић, Милан Радоје | 6th WCCT
	FEN: 2b2r2/1pBk1pp1/3P2p1/7r/p2N2Pb/2p2Nnq/K4Qp1/4RBn1
	Answer:  Nf3-g5
}

117 #5
{
	Description: loyd:322 shortest=yes | Loyd, Samuel | The Chess Monthly
	FEN: 8/8/8/8/4N3/6Kp/7N/6k1
	Answer:  Ne4-f6
}

118 #5
{
	Description: cheron:20 shortest=yes | Chéron, André | Feuille d'Avis de Lausanne
	FEN: 8/8/8/4K3/b1p4N/4k3/1R6/5B2
	Answer:  Rb2-h2
}

119 #5
{
	Description: cheron:53 shortest=yes | Chéron, André | Feuille d'Avis de Lausanne
	FEN: 7b/8/8/6N1/8/1K6/B4P2/k7
	Answer:  f2-f4
}

120 #5
{
	Description: loyd:317 shortest=yes | Loyd, Samuel | American Chess-Nuts
	FEN: 6R1/4p3/4p3/1P1bP2p/3P3p/8/2P2K1p/5B1k
	Answer:  Bf1-h3,  Bf1-e2,  b5-b6,  Rg8-c8
}

121 #5
{
	Description: loyd:313 shortest=yes | Loyd, Samuel | Paris Ty.
	FEN: 7r/3B4/k7/8/6Qb/8/Kn6/6R1
	Answer:  Qg4-b4
}

122 #5
{
	Description: loyd:337 shortest=yes | Loyd, Samuel | The New York Albion
	FEN: 8/6R1/7p/5K1k/8/6p1/5bP1/8
	Answer:  Rg7-b7
}

123 #5
{
	Description: cheron:41 shortest=yes | Chéron, André | Feuille d'Avis de Lausanne
	FEN: 5NB1/1r1b4/8/8/4p2N/2B1P3/pnp5/k1K5
	Answer:  Nh4-g2
}

124 #5
{
	Description: loyd:315 shortest=yes | Loyd, Samuel | The Era (London)
	FEN: n1rb4/1p3p1p/1p6/1R5K/8/p3p1PN/1PP1R3/N6k
	Answer:  b2-b4
}

125 #5
{
	Description: loyd:814 shortest=yes | Loyd, Samuel | The Chess Monthly
	FEN: 8/8/8/8/6N1/2p2p2/2p1pN2/2K1k3
	Answer:  Nf2-h3
}

126 #5
{
	Description: loyd:813 shortest=yes | Loyd, Samuel | The Chess Monthly
	FEN: 3K1b2/4p1pn/2Q2p1r/5pnr/3N1pkp/7p/6PP/8
	Answer:  Qc6-f3
}

127 #5
{
	Description: loyd:617 shortest=yes | Loyd, Samuel | American Union
	FEN: 8/4N3/1R4p1/4k1P1/7p/1P2K2P/1P6/8
	Answer:  Ne7-g8
}

128 #5
{
	Description: loyd:314 shortest=yes | Loyd, Samuel | The Albion (New York)
	FEN: 1Q6/N2k4/1p1pp3/1rp1p3/1b1p4/2p5/8/5K2
	Answer:  Na7-c6
}

129 #5
{
	Description: dawson:479 shortest=yes | Dawson, Thomas Rayner | The Pittsburgh Gazette Times
	FEN: 5N2/8/3p4/8/p1pK2p1/p7/ppP3p1/kb4R1
	Answer:  Nf8-g6
}

130 #5
{
	Description: loyd:607 shortest=yes | Loyd, Samuel | The Albion (New York)
	FEN: 2K5/8/3N4/4k3/2PpN2B/3P4/8/8
	Answer:  Bh4-g5
}

131 #5
{
	Description: horwitz:32 shortest=yes | Horwitz, Bernhard | The Chess Player's Chronicle
	FEN: 7q/3K4/pp6/1pk2N1R/2b5/1P6/1PP1N3/8
	Answer:  Nf5-e7
}

132 #5
{
	Description: cheron:141 shortest=yes | Chéron, André | Le Temps
	FEN: 2rN4/7r/p6B/k7/2p4n/K1P1N3/1R6/8
	Answer:  Bh6-f4
}

133 #5
{
	Description: cheron:47 shortest=yes | Chéron, André | Le Journal de Leysin
	FEN: 3N4/r7/p7/k1r5/1R6/2P1Np2/1K5B/8
	Answer:  Bh2-d6
}
