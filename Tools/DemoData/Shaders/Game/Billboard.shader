// The first level's billboard: the two outputs of its procedural material, the pattern times its
// shade, unlit and seen from both sides.
Shader "Game/Billboard" {
	Properties {
		_MainTex ("Pattern (RGB)", 2D) = "white" {}
		_ShadeTex ("Shade (RGB)", 2D) = "white" {}
	}
	SubShader {
		Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
		Pass {
			Name "BASE"
			Cull Off
			Lighting Off
			SetTexture [_MainTex] { Combine texture }
			SetTexture [_ShadeTex] { Combine texture * previous }
		}
	}
}
